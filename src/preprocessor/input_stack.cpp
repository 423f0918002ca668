// Reading characters from the input stack.  A byte 0x7F, 0xFF or 0x00
// read from a file is dropped: the first two are marks of preprocessor
// text, and a NUL would read as the end of all input.  At the end of a file
// the file is closed (a read error shows up here as the disk-full message)
// and reading goes on in the file below, after the #include that opened it.
#include "preprocessor/input_stack.hpp"

#include "common/line_counter.hpp"

namespace quorix::preprocessor {

void InputStack::reset() {
    for (IncludeFrame& f : frames_) f.stream.reset();
    count_ = 0;
    frames_[0].file_name.clear();
    frames_[0].line = 0;
}

void InputStack::push_file(std::unique_ptr<platform::InputFile> stream, const std::string& name) {
    IncludeFrame& f = frames_[count_];
    f.stream = std::move(stream);
    f.file_name = name;
    f.line = 1;
    f.pushback_floor = area_.pushback_top;
    ++count_;
}

void InputStack::unget_char(int c) {
    area_.push(static_cast<unsigned char>(c));
    if (c == '\n' && count_ > 0) frames_[count_ - 1].line = previous_line_number(frames_[count_ - 1].line);
}

void InputStack::unget_text(std::string_view s) {
    // Last character first.  When s lies in the text area below the
    // pushed-back characters, each write lands at or above the byte it
    // copies, so no byte is overwritten before it has been copied.
    for (size_t i = s.size(); i-- > 0;) unget_char(static_cast<unsigned char>(s[i]));
}

void InputStack::end_current_file() {
    IncludeFrame& f = frames_[count_ - 1];
    if (f.stream->error()) diag_.fatal(msg::DISK_FULL);
    f.stream.reset();
    --count_;
}

int InputStack::read_raw_char() {
    for (;;) {
        int floor = count_ > 0 ? frames_[count_ - 1].pushback_floor : TEXT_AREA_SIZE;
        int c;
        if (area_.pushed_below(floor)) {
            c = area_.pop();
        } else {
            if (count_ == 0) return 0;
            c = frames_[count_ - 1].stream->get();
            if (c == platform::InputFile::END) {
                end_current_file();
                continue;
            }
            if (c == 0x7F || c == 0xFF || c == 0) continue;
        }
        if (c == '\n' && count_ > 0) frames_[count_ - 1].line = next_line_number(frames_[count_ - 1].line);
        return c;
    }
}

int InputStack::read_char() {
    for (;;) {
        int c = read_raw_char();
        if (c != '\\') return c;
        int d = read_raw_char();
        if (d != '\n') {
            unget_char(d);
            return c;
        }
        // A spliced line keeps its line in the work file.
        work_.write_line_feed(count_);
    }
}

int InputStack::read_char_or_die() {
    int c = read_char();
    if (c == 0) diag_.fatal(msg::UNEXPECTED_END);
    return c;
}

}  // namespace quorix::preprocessor
