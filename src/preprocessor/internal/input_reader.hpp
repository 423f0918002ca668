// The character level of reading, over the stack of open input files:
// push-back into the text area, raw reading with line counting, and
// reading with backslash-newline removed.  Each frame notes the push-back
// level when its file is opened: characters pushed back before that belong
// to the file below and are read again only after the file has ended.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/line_counter.hpp"
#include "platform/input_file.hpp"
#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/include_stack.hpp"
#include "preprocessor/internal/pp_constants.hpp"
#include "preprocessor/internal/text_area.hpp"
#include "preprocessor/internal/work_file_writer.hpp"

namespace quorix::preprocessor {

class InputReader {
public:
    InputReader(IncludeStack& files, TextArea& area, WorkFileWriter& work, Diagnostics& diag)
        : files_(files), area_(area), work_(work), diag_(diag) {}

    // Where reading stands (IncludeStack tells more).
    int open_file_count() const { return files_.open_file_count(); }
    bool full() const { return files_.full(); }
    const IncludeFrame* current_frame() const { return files_.current_frame(); }
    IncludeFrame* current_frame() { return files_.current_frame(); }
    IncludeFrame& frame_or_bottom() { return files_.frame_or_bottom(); }
    const IncludeFrame& frame_or_bottom() const { return files_.frame_or_bottom(); }
    int current_index() const { return files_.current_index(); }
    const IncludeFrame& frame_at(int index) const { return files_.frame_at(index); }

    // Puts an opened file on top, with line 1; what is pushed back now is
    // read after it has ended.
    void push_file(std::unique_ptr<platform::InputFile> stream, const std::string& name);

    void unget_char(int c) {
        area_.push(static_cast<unsigned char>(c));
        if (c == '\n' && files_.current_frame() != nullptr)
            files_.current_frame()->line = previous_line_number(files_.current_frame()->line);
    }
    // Pushes s back so that it is read next, first character first.
    void unget_text(std::string_view s);

    // The next character, or 0 when all input is exhausted.
    int read_raw_char();
    // read_raw_char with backslash-newline removed; the removed line feed
    // is written to the work file at once while only the main source is open.
    int read_char() {
        // The fast path: a character that needs none of the rules of
        // read_char_slowly (no backslash, no byte an input file never
        // delivers, no end of a file) is taken at once, from the push-back
        // of the top file or else from its text.
        IncludeFrame* top = files_.current_frame();
        if (top != nullptr) {
            int c;
            if (area_.pushed_below(top->pushback_floor)) {
                c = area_.peek();
                if (c == '\\') return read_char_slowly();
                area_.pop();
            } else {
                const std::string_view text = top->stream->unread_text();
                if (text.empty()) return read_char_slowly();
                c = static_cast<unsigned char>(text[0]);
                if (c == '\\' || is_dropped_input_byte(c)) return read_char_slowly();
                top->stream->skip(1);
            }
            if (c == '\n') top->line = next_line_number(top->line);
            return c;
        }
        return read_char_slowly();
    }
    // The fast path of whole stretches: the rest of the top file's text when
    // nothing is pushed back for it (else nothing), and passing over its
    // first n bytes, line_feeds line feeds among them (counted as lines,
    // written nowhere).
    std::string_view unread_text() const {
        const IncludeFrame* top = files_.current_frame();
        if (top == nullptr || area_.pushed_below(top->pushback_floor)) return {};
        return top->stream->unread_text();
    }
    // When the one character pushed back for the top file is the one its
    // text delivered last (a reader looks one character ahead and pushes
    // it back), puts the text back before it instead, so that
    // unread_text() shows it: the characters read next are the same.  Not
    // for a line feed, which counts a line, nor a byte that the text never
    // delivers.
    void return_pushed_char() {
        IncludeFrame* top = files_.current_frame();
        if (top == nullptr || area_.pushback_level() != top->pushback_floor - 1) return;
        const int c = area_.peek();
        if (c == '\n' || is_dropped_input_byte(c) || !top->stream->step_back(static_cast<char>(c))) return;
        area_.pop();
    }
    void pass_text(std::size_t n, int line_feeds) {
        IncludeFrame* top = files_.current_frame();
        top->stream->skip(n);
        for (int i = 0; i < line_feeds; ++i) top->line = next_line_number(top->line);
    }

    // True when the top file has been read to its end, nothing of it
    // pushed back: the next read ends it.
    bool top_file_exhausted() const {
        const IncludeFrame* top = files_.current_frame();
        return top != nullptr && !area_.pushed_below(top->pushback_floor) && top->stream->at_end();
    }

    // read_char; the end of input is fatal.
    int read_char_or_die();

private:
    int read_char_slowly();
    void end_current_file();

    IncludeStack& files_;
    TextArea& area_;
    WorkFileWriter& work_;
    Diagnostics& diag_;
};

}  // namespace quorix::preprocessor
