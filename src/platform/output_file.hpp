// A file created (or truncated) for writing with exactly the name the
// program built.  Bytes are written as given: the host's text files end
// their lines with "\n", which is what the program writes.
#pragma once

#include <stdio.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace quorix::platform {

class OutputFile {
public:
    // Null when the file cannot be created.
    static std::unique_ptr<OutputFile> create(std::string_view core_path);

    // A file of the run's own, in a folder others may write to: whatever
    // stands at core_path is removed first (a stale file, or a link, never
    // the link's target), then a new file is made there that only its owner
    // may read and write, failing rather than following a link or reusing a
    // file that appears meanwhile.  Null when that fails.
    static std::unique_ptr<OutputFile> create_private(std::string_view core_path);

    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes) {
        if (file_ != nullptr && !bytes.empty()) ::fwrite_unlocked(bytes.data(), 1, bytes.size(), file_);
    }
    void put(char c) {
        if (file_ != nullptr) ::putc_unlocked(static_cast<unsigned char>(c), file_);
    }
    void print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // True once a write has failed.
    bool error() const;

    // Closes the file; false when the error indicator was set or the close
    // failed (for example when the disk is full).  Later calls return true.
    bool close();

private:
    explicit OutputFile(std::FILE* f);
    std::FILE* file_;
};

}  // namespace quorix::platform
