/*
 * Sends program output to stdout, either byte for byte or rendered for a UTF-8 terminal. The
 * renderer decodes characters, holds back escape sequences until they are complete, and records
 * the width of each character on the current line both in source bytes and in terminal columns.
 * Cursor-left counts are converted through that record. Its state lasts from one write to the
 * next, so output must pass through the same renderer in order.
 */
#include "platform/console.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/encoding.hpp"

namespace quorix::platform {

namespace {

constexpr std::string_view HIDE_CURSOR_VT = "\x1b[?25l";
constexpr std::string_view SHOW_CURSOR_VT = "\x1b[?25h";

bool is_csi_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_csi_parameter(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

}  // namespace

// escape_ is the state: empty means text, a single byte means ESC was just seen, and more means an
// open CSI sequence. A sequence cut between two calls is therefore still joined.
std::string TerminalRenderer::render(std::string_view bytes) {
    std::string out;
    auto on_char = [this, &out](std::string_view sjis, std::string_view utf8) { text_char(sjis, utf8, out); };
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (escape_.empty()) {
            // Bytes are decoded singly because a decoded ESC sets escape_ through text_char, and
            // the very next byte must already see it.
            decoder_.decode(std::string_view(&ch, 1), on_char);
            continue;
        }
        if (escape_.size() == 1) {
            // ESC and one byte: a sequence of two unless it opens a CSI.  A
            // byte that can end no sequence (a control or one beyond ASCII)
            // leaves the ESC on its own, and is text.
            if (b < 0x20 || b > 0x7E) {
                out += escape_;
                escape_.clear();
                decoder_.decode(std::string_view(&ch, 1), on_char);
                continue;
            }
            escape_.push_back(ch);
            if (ch != '[') finish_escape(out);
        } else if (is_csi_final(b)) {
            escape_.push_back(ch);
            finish_escape(out);
        } else if (is_csi_parameter(b)) {
            escape_.push_back(ch);
        } else {
            // Not a sequence after all: its bytes pass, the byte is text.
            out += escape_;
            escape_.clear();
            decoder_.decode(std::string_view(&ch, 1), on_char);
        }
    }
    return out;
}

void TerminalRenderer::text_char(std::string_view sjis, std::string_view utf8, std::string& out) {
    if (sjis.size() == 1 && static_cast<unsigned char>(sjis[0]) < 0x20) {
        switch (sjis[0]) {
            // Returns before the output below, so the ESC stays held until its sequence is known.
            case '\x1b': escape_ = "\x1b"; return;
            case '\n':
                line_.clear();
                cursor_ = 0;
                break;
            // The cells are kept, since the text on the line remains until it is overwritten.
            case '\r': cursor_ = 0; break;
            case '\t': {
                int sjis_column = 0;
                int terminal_column = 0;
                for (size_t i = 0; i < cursor_; ++i) {
                    sjis_column += line_[i].sjis_columns;
                    terminal_column += line_[i].terminal_columns;
                }
                // The two widths can differ: after 10 source columns and 9 terminal columns, the
                // tab counts as 6 and 7.
                put_cell({8 - sjis_column % 8, 8 - terminal_column % 8});
                break;
            }
            default: break;
        }
        out += sjis;
        return;
    }
    put_cell({static_cast<int>(sjis.size()), terminal_columns(utf8)});
    out += utf8;
}

void TerminalRenderer::put_cell(Cell cell) {
    // The cursor stands inside the line after a carriage return or a move left; new text then
    // replaces cells one for one.
    if (cursor_ < line_.size())
        line_[cursor_] = cell;
    else
        line_.push_back(cell);
    ++cursor_;
}

// Steps back over whole cells, so a count ending inside a wide character takes all of it: 3 over
// two cells of 2 source columns passes both.
int TerminalRenderer::cursor_left_columns(int sjis_columns) {
    int terminal = 0;
    while (sjis_columns > 0 && cursor_ > 0) {
        --cursor_;
        sjis_columns -= line_[cursor_].sjis_columns;
        terminal += line_[cursor_].terminal_columns;
    }
    // A count reaching past the recorded start of the line keeps its remainder unchanged.
    return terminal + (sjis_columns > 0 ? sjis_columns : 0);
}

void TerminalRenderer::finish_escape(std::string& out) {
    std::string sequence;
    // Emptying escape_ here returns render to the text state.
    sequence.swap(escape_);
    if (sequence == HIDE_CURSOR) {
        out += HIDE_CURSOR_VT;
    } else if (sequence == SHOW_CURSOR) {
        out += SHOW_CURSOR_VT;
    } else if (sequence.size() >= 3 && sequence[1] == '[' && sequence.back() == 'D' &&
               sequence.find_first_not_of("0123456789", 2) == sequence.size() - 1) {
        // No count (or 0) moves one column, as on the terminal.
        const int count = std::max(1, std::atoi(sequence.c_str() + 2));
        // Four source columns over two cells that are each 1 terminal column wide are sent as a
        // move of 2.
        out += "\x1b[" + std::to_string(cursor_left_columns(count)) + "D";
    } else {
        out += sequence;
    }
}

Console::Mode Console::detect_mode() {
    // The variable goes before detection; a value other than these two is ignored.
    if (const char* forced = std::getenv("QUORIX_CONSOLE")) {
        if (std::strcmp(forced, "raw") == 0) return Mode::Raw;
        if (std::strcmp(forced, "utf8") == 0) return Mode::Utf8;
    }
    if (::isatty(STDOUT_FILENO) == 0) return Mode::Raw;
    // Without this call the program stays in the "C" locale and nl_langinfo would not report the
    // user's character set.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = ::nl_langinfo(CODESET);
    bool utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    return utf8 ? Mode::Utf8 : Mode::Raw;
}

Console::~Console() { std::fflush(stdout); }

std::string Console::as_written(std::string_view bytes) const {
    if (mode_ == Mode::Raw) return std::string(bytes);
    // A fresh renderer leaves the console's own line record and pending escape untouched.
    return TerminalRenderer().render(bytes);
}

void Console::write(std::string_view bytes) {
    if (mode_ == Mode::Raw) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    } else {
        std::string rendered = renderer_.render(bytes);
        std::fwrite(rendered.data(), 1, rendered.size(), stdout);
    }
    // Flushed each time, so text without a line feed appears at once.
    std::fflush(stdout);
}

}  // namespace quorix::platform
