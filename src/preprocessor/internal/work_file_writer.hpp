// The character-level writer of the work file.  The byte 0x1A is written
// as a blank; a 0x7F that would be written is an internal error, because
// the marks of preprocessor text must never reach the file.  A token is
// written only when it belongs to the main source and is not a string
// literal or character constant; the no-expand mark is left out.
#pragma once

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/output_file.hpp"
#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/pp_constants.hpp"

namespace quorix::preprocessor {

class WorkFileWriter {
public:
    explicit WorkFileWriter(Diagnostics& diag) : diag_(diag) {}

    void open(std::unique_ptr<platform::OutputFile> file) { file_ = std::move(file); }
    // Closes the file; a failed close is the fatal "ディスクが一杯です".
    void close_checked() {
        if (file_ == nullptr) return;
        bool ok = file_->close();
        file_.reset();
        if (!ok) diag_.fatal(msg::DISK_FULL);
    }

    void write_char(unsigned char c) {
        if (c == END_OF_EXPANSION) diag_.fatal(msg::INTERNAL_ERROR);
        if (file_ == nullptr) return;
        if (c == '\n') ++line_feeds_;
        file_->put(c == 0x1A ? ' ' : static_cast<char>(c));
    }
    // Text of the main source that holds no mark byte and no 0x1A, written
    // as it stands.
    void write_text(std::string_view s) {
        if (file_ == nullptr) return;
        line_feeds_ += static_cast<int>(std::count(s.begin(), s.end(), '\n'));
        file_->write(s);
    }
    // The token s read while owner_file_count files were open.
    void write_token(std::string_view s, int owner_file_count) {
        if (owner_file_count != 1 || s.empty() || s[0] == '"' || s[0] == '\'') return;
        for (char c : s)
            if (static_cast<unsigned char>(c) != NO_EXPAND_MARK) write_char(static_cast<unsigned char>(c));
    }
    // A line feed of the main source, written while only it is open.
    void write_line_feed(int open_file_count) {
        if (open_file_count == 1) write_char('\n');
    }

    // The work-file line being written: every line feed written so far
    // ends one line of the main source.
    int current_line() const { return line_feeds_ + 1; }

private:
    Diagnostics& diag_;
    int line_feeds_ = 0;
    std::unique_ptr<platform::OutputFile> file_;
};

}  // namespace quorix::preprocessor
