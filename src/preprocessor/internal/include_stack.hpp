// The open input files: the main source and the files it includes, one
// frame each, innermost on top, at most 16 (or the limit given when the
// stack is made).  A frame is where a file is read and what
// its messages name: the stream, the file's name and its line counter.
// When the last file has ended the bottom frame keeps the main source's
// name and final line, for the messages that come after.  The stack holds
// data only; the input reader moves through it, and the diagnostics read
// their locations from it.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/input_file.hpp"
#include "preprocessor/internal/pp_constants.hpp"

namespace quorix::preprocessor {

// Where a file was found, besides the index of a folder of the search
// (counted over the folders of quoted names): beside the file that
// included it, or not through the search (the main source, a name opened
// as written).  #include_next goes on after the folder a file was found in.
inline constexpr int FOUND_BESIDE_INCLUDER = -1;
inline constexpr int FOUND_OUTSIDE_SEARCH = -2;

// How far the reading of an included file has gone as the reading of a
// file whose guard is defined goes (include_guard.cpp): no directive yet;
// its first directive was an #ifndef of a defined name whose group was
// passed over to its #endif in this file, and no directive came after;
// anything else.
enum class GuardWatch : unsigned char { Fresh, GroupSkipped, Spoiled };

struct IncludeFrame {
    std::unique_ptr<platform::InputFile> stream;
    std::string file_name;  // as opened, path included; #line may replace it
    int line = 0;           // 1 when opened
    int pushback_floor = 0;  // set when the file is opened
    int search_index = FOUND_OUTSIDE_SEARCH;
    // The include-guard shortcut: the path an included file was opened
    // under (empty for other files), how its reading goes, and the name of
    // its #ifndef once its group has been passed over.
    std::string opened_path;
    GuardWatch guard_watch = GuardWatch::Fresh;
    std::string guard_name;
};

class IncludeStack {
public:
    explicit IncludeStack(int limit = INCLUDE_STACK_SIZE) : limit_(limit) {}
    IncludeStack(const IncludeStack&) = delete;
    IncludeStack& operator=(const IncludeStack&) = delete;

    int open_file_count() const { return count_; }
    bool full() const { return count_ == limit_; }
    // The top frame, or none when every file has ended.
    IncludeFrame* current_frame() { return top_; }
    const IncludeFrame* current_frame() const { return top_; }
    // The top frame, or the bottom frame when no file is open.
    IncludeFrame& frame_or_bottom() { return top_ != nullptr ? *top_ : frames_.front(); }
    const IncludeFrame& frame_or_bottom() const { return top_ != nullptr ? *top_ : frames_.front(); }
    const IncludeFrame& bottom_frame() const { return frames_[0]; }
    // Index of frame_or_bottom(); a frame keeps its name and line after its
    // file has ended, until another file is opened in its place.
    int current_index() const { return count_ > 0 ? count_ - 1 : 0; }
    const IncludeFrame& frame_at(int index) const { return frames_[index]; }

    // Puts an opened file on top, with line 1; characters pushed back
    // below pushback_floor belong to the files below it.
    void push(std::unique_ptr<platform::InputFile> stream, const std::string& name, int pushback_floor) {
        // Frames stay in place while more are added.
        if (count_ == static_cast<int>(frames_.size())) frames_.emplace_back();
        IncludeFrame& f = frames_[count_];
        f.stream = std::move(stream);
        f.file_name = name;
        f.line = 1;
        f.pushback_floor = pushback_floor;
        f.search_index = FOUND_OUTSIDE_SEARCH;
        f.opened_path.clear();
        f.guard_watch = GuardWatch::Fresh;
        f.guard_name.clear();
        ++count_;
        top_ = &f;
    }
    // Takes the top file off; its frame keeps its name and line.
    std::unique_ptr<platform::InputFile> pop() {
        std::unique_ptr<platform::InputFile> stream = std::move(top_->stream);
        --count_;
        top_ = count_ > 0 ? &frames_[count_ - 1] : nullptr;
        return stream;
    }

private:
    const int limit_;
    std::deque<IncludeFrame> frames_ = std::deque<IncludeFrame>(1);
    int count_ = 0;
    IncludeFrame* top_ = nullptr;  // frames_[count_ - 1]; a deque keeps its frames in place
};

}  // namespace quorix::preprocessor
