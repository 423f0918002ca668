// The stack of open input files (the main source and its included files)
// and the character level of reading: push-back into the text area, raw
// reading with line counting, and reading with backslash-newline removed.
// Each frame notes the push-back level when it is opened: characters pushed
// back before that belong to the file below and are read again only after
// the file has ended.  When the last file has ended the bottom frame keeps
// the main source's name and final line, for the messages that come after.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/input_file.hpp"
#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/pp_constants.hpp"
#include "preprocessor/internal/text_area.hpp"
#include "preprocessor/internal/work_file_writer.hpp"

namespace quorix::preprocessor {

struct IncludeFrame {
    std::unique_ptr<platform::InputFile> stream;
    std::string file_name;  // as opened, path included; #line may replace it
    int line = 0;           // 1 when opened
    int pushback_floor = TEXT_AREA_SIZE;
};

class InputStack {
public:
    InputStack(TextArea& area, WorkFileWriter& work, Diagnostics& diag) : area_(area), work_(work), diag_(diag) {}

    // Closes every open file and forgets the bottom frame's location.
    void reset();

    int open_file_count() const { return count_; }
    bool full() const { return count_ == INCLUDE_STACK_SIZE; }
    // The top frame, or none when every file has ended.
    const IncludeFrame* current_frame() const { return count_ > 0 ? &frames_[count_ - 1] : nullptr; }
    // The top frame, or the bottom frame when no file is open.
    IncludeFrame& frame_or_bottom() { return frames_[count_ > 0 ? count_ - 1 : 0]; }
    const IncludeFrame& frame_or_bottom() const { return frames_[count_ > 0 ? count_ - 1 : 0]; }
    const IncludeFrame& bottom_frame() const { return frames_[0]; }
    // Index of frame_or_bottom(); a frame keeps its name and line after its
    // file has ended, until another file is opened in its place.
    int current_index() const { return count_ > 0 ? count_ - 1 : 0; }
    const IncludeFrame& frame_at(int index) const { return frames_[index]; }

    // Puts an opened file on top, with line 1.
    void push_file(std::unique_ptr<platform::InputFile> stream, const std::string& name);

    void unget_char(int c);
    // Pushes s back so that it is read next, first character first.
    void unget_text(std::string_view s);

    // The next character, or 0 when all input is exhausted.
    int read_raw_char();
    // read_raw_char with backslash-newline removed; the removed line feed
    // is written to the work file at once while only the main source is open.
    int read_char();
    // read_char; the end of input is fatal.
    int read_char_or_die();

private:
    void end_current_file();

    TextArea& area_;
    WorkFileWriter& work_;
    Diagnostics& diag_;
    std::array<IncludeFrame, INCLUDE_STACK_SIZE> frames_;
    int count_ = 0;
};

}  // namespace quorix::preprocessor
