#include "platform/console.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/encoding.hpp"

namespace quorix::platform {

namespace {

constexpr std::string_view HIDE_CURSOR_VT = "\x1b[?25l";
constexpr std::string_view SHOW_CURSOR_VT = "\x1b[?25h";

bool is_prefix_of(std::string_view prefix, std::string_view whole) {
    return prefix.size() <= whole.size() && whole.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string TerminalRenderer::render(std::string_view bytes) {
    std::string out;
    for (char ch : bytes) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (!pending_.empty() && pending_[0] == '\x1b') {
            // Inside an escape sequence: wait until it is known whether it
            // is one of the two cursor sequences.
            pending_.push_back(ch);
            if (pending_ == HIDE_CURSOR) {
                out += HIDE_CURSOR_VT;
                pending_.clear();
            } else if (pending_ == SHOW_CURSOR) {
                out += SHOW_CURSOR_VT;
                pending_.clear();
            } else if (!is_prefix_of(pending_, HIDE_CURSOR) && !is_prefix_of(pending_, SHOW_CURSOR)) {
                // Some other sequence; its bytes pass unchanged (the last
                // byte may begin something new).
                std::string rest = pending_.substr(0, pending_.size() - 1);
                pending_.clear();
                out += rest;
                out += render(std::string_view(&ch, 1));
            }
            continue;
        }
        if (!pending_.empty()) {
            // A lead byte waits for its second byte.
            pending_.push_back(ch);
            out += sjis_char_to_utf8(pending_);
            pending_.clear();
            continue;
        }
        if (b == 0x1b || is_sjis_lead(b)) {
            pending_.push_back(ch);
        } else if (b < 0x80) {
            out.push_back(ch);
        } else {
            out += sjis_char_to_utf8(std::string_view(&ch, 1));
        }
    }
    return out;
}

Console::Mode Console::detect_mode() {
    if (const char* forced = std::getenv("QUORIX_CONSOLE")) {
        if (std::strcmp(forced, "raw") == 0) return Mode::Raw;
        if (std::strcmp(forced, "utf8") == 0) return Mode::Utf8;
    }
    if (::isatty(STDOUT_FILENO) == 0) return Mode::Raw;
    std::setlocale(LC_CTYPE, "");
    const char* codeset = ::nl_langinfo(CODESET);
    bool utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    return utf8 ? Mode::Utf8 : Mode::Raw;
}

Console::~Console() { std::fflush(stdout); }

std::string Console::as_written(std::string_view bytes) const {
    if (mode_ == Mode::Raw) return std::string(bytes);
    return TerminalRenderer().render(bytes);
}

void Console::write(std::string_view bytes) {
    if (mode_ == Mode::Raw) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    } else {
        std::string rendered = renderer_.render(bytes);
        std::fwrite(rendered.data(), 1, rendered.size(), stdout);
    }
    std::fflush(stdout);
}

}  // namespace quorix::platform
