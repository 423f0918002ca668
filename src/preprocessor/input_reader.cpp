// Reading characters from the open input files.  A byte 0x7F, 0xFF or
// 0x00 read from a file is dropped: the first two are marks of
// preprocessor text, and a NUL would read as the end of all input.  At the
// end of a file the file is closed (a read error shows up here as the
// disk-full message) and reading goes on in the file below, after the
// #include that opened it.
#include "preprocessor/internal/input_reader.hpp"

#include "common/line_counter.hpp"

namespace quorix::preprocessor {

void InputReader::push_file(std::unique_ptr<platform::InputFile> stream, const std::string& name) {
    files_.push(std::move(stream), name, area_.pushback_level());
}

void InputReader::unget_text(std::string_view s) {
    // Last character first.  When s lies in the text area below the
    // pushed-back characters, each write lands at or above the byte it
    // copies, so no byte is overwritten before it has been copied.
    for (size_t i = s.size(); i-- > 0;) unget_char(static_cast<unsigned char>(s[i]));
}

void InputReader::end_current_file() {
    if (files_.current_frame()->stream->error()) diag_.fatal(msg::DISK_FULL);
    files_.pop();
}

int InputReader::read_raw_char() {
    for (;;) {
        IncludeFrame* top = files_.current_frame();
        int floor = top != nullptr ? top->pushback_floor : area_.empty_level();
        int c;
        if (area_.pushed_below(floor)) {
            c = area_.pop();
        } else {
            if (top == nullptr) return 0;
            c = top->stream->get();
            if (c == platform::InputFile::END) {
                end_current_file();
                continue;
            }
            if (is_dropped_input_byte(c)) continue;
        }
        if (c == '\n' && top != nullptr) top->line = next_line_number(top->line);
        return c;
    }
}

int InputReader::read_char_slowly() {
    for (;;) {
        int c = read_raw_char();
        if (c != '\\') return c;
        int d = read_raw_char();
        if (d != '\n') {
            unget_char(d);
            return c;
        }
        // A spliced line keeps its line in the work file.
        work_.write_line_feed(files_.open_file_count());
    }
}

int InputReader::read_char_or_die() {
    int c = read_char();
    if (c == 0) diag_.fatal(msg::UNEXPECTED_END);
    return c;
}

}  // namespace quorix::preprocessor
