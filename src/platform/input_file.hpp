// A text file open for reading, as the program's readers expect one: a
// carriage return directly followed by a line feed reads as one line feed,
// a Ctrl-Z byte (0x1A) ends the text, characters can be pushed back in any
// number, read positions can be saved and returned to, and an error
// indicator tells whether reading failed.  The whole text is loaded when
// the file is opened, so every read afterwards is a plain memory access.
//
// A source file is opened as whatever it is, a folder excepted.  A header
// is read only when it is a regular file: a device or a pipe named in an
// #include (which would never end, or never deliver) does not open, as a
// missing header does not, and it is never opened in a way that waits.
// Opened through a run's TextCache, a header is read from disk the first
// time only; later opens share the kept text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::platform {

class InputFolders;
class TextCache;

enum class InputKind { Source, Header };

class InputFile {
public:
    static constexpr int END = -1;
    using Position = std::size_t;

    // Opens core_path for reading, found as InputFolders::resolve finds it
    // (the exact name, else without regard to case); null when the file
    // does not exist, is a folder, is not a regular file and kind is Header,
    // or cannot be opened.  The first form looks the path up afresh; the
    // second answers from the run's memory of its input folders.
    static std::unique_ptr<InputFile> open(std::string_view core_path, InputKind kind = InputKind::Source);
    static std::unique_ptr<InputFile> open(std::string_view core_path, InputKind kind, InputFolders& folders);
    // The second form, a header's text kept in cache for the run (the
    // first open reads it, later ones share it).
    static std::unique_ptr<InputFile> open(std::string_view core_path, InputKind kind, InputFolders& folders,
                                           TextCache& cache);
    // The same for a path InputFolders::resolve answered already (none:
    // the file does not exist).
    static std::unique_ptr<InputFile> open_found(const std::optional<std::string>& host_path, InputKind kind,
                                                 TextCache& cache);

    // Standard input, read to its end.
    static std::unique_ptr<InputFile> open_standard_input();

    // A file whose raw bytes are given; read_error sets the error indicator
    // as a failed read would.  Used where a test needs exact control.
    static std::unique_ptr<InputFile> from_bytes(std::string_view raw, bool read_error = false);
    // The same file read where raw stands, which must outlast it, when
    // text-mode translation leaves it as it is (else a translated copy, as
    // from_bytes): the steps that each read a work file made in memory
    // read it without a copy each.
    static std::unique_ptr<InputFile> viewing(std::string_view raw);

    // The next byte (0..255), or END.
    int get() {
        if (!pushback_.empty()) {
            int c = pushback_.back();
            pushback_.pop_back();
            return c;
        }
        if (pos_ < text_.size()) return static_cast<unsigned char>(text_[pos_++]);
        return END;
    }

    // The text get() would return next, when nothing is pushed back (else
    // nothing): the fast path of readers that take most bytes as they stand.
    // skip(n) then takes the first n of them.
    std::string_view unread_text() const {
        if (!pushback_.empty()) return {};
        return std::string_view(text_.data() + pos_, text_.size() - pos_);
    }
    void skip(std::size_t n) { pos_ += n; }
    // Steps back over the byte read last when it is c and nothing is
    // pushed back; false otherwise.
    bool step_back(char c) {
        if (!pushback_.empty() || pos_ == 0 || text_[pos_ - 1] != c) return false;
        --pos_;
        return true;
    }
    // True when get() would return END.
    bool at_end() const { return pushback_.empty() && pos_ >= text_.size(); }

    // Pushes c back so that the next get() returns it; END is ignored.
    void unget(int c) {
        if (c != END) pushback_.push_back(c);
    }

    // The position of the next character get() returns, counting pushed-back
    // characters as not yet read.
    Position tell() const { return pos_ - std::min(pos_, pushback_.size()); }

    // Continues reading at a position tell() gave; pushed-back characters
    // are dropped.
    void seek(Position p) {
        pushback_.clear();
        pos_ = std::min(p, text_.size());
    }

    // Reads like fgets with a buffer of max_bytes + 1: up to max_bytes
    // bytes, stopping after a line feed.  False at end of text.
    bool read_piece(std::string& out, std::size_t max_bytes);

    // Reads one whole line, its line feed included when it has one.  False
    // at end of text.
    bool read_line(std::string& out);

    bool error() const { return error_; }
    // True when the text is the one a TextCache keeps for the run: every
    // open of the file in the run reads this same text.
    bool shared() const { return shared_; }

    // The text after text-mode translation.
    std::string_view text() const { return text_; }

private:
    InputFile(std::string raw, bool read_error);
    InputFile(std::shared_ptr<const std::string> text, bool read_error, bool shared);
    explicit InputFile(std::string_view viewed) : text_(viewed) {}
    static std::unique_ptr<InputFile> open_host(const std::string& host_path, InputKind kind);

    std::shared_ptr<const std::string> storage_;  // null for a file viewing bytes held elsewhere
    std::string_view text_;  // the whole of *storage_, or the bytes viewed
    std::size_t pos_ = 0;
    std::vector<int> pushback_;
    bool error_ = false;
    bool shared_ = false;
};

}  // namespace quorix::platform
