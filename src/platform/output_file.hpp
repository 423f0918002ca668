// A file created (or truncated) for writing with exactly the name the
// program built.  Bytes are written as given: the host's text files end
// their lines with "\n", which is what the program writes.  A file made
// for UTF-8 (--utf8) takes the same Shift-JIS bytes and writes them
// converted, so every width and column of the formats stays as it was
// counted in Shift-JIS.
//
// A file can also be made in memory: it takes the same calls, with the same
// buffered stream underneath, and on closing hands its bytes (as they would
// stand on disk) to the text it was made for.  A run that prepares a step's
// output ahead of writing it uses such files.
#pragma once

#include <stdio.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/encoding.hpp"

namespace quorix::platform {

class OutputFile {
public:
    // Null when the file cannot be created.
    static std::unique_ptr<OutputFile> create(std::string_view core_path,
                                              TextEncoding encoding = TextEncoding::ShiftJis);

    // The file at core_path opened to write at its end, made when missing;
    // is_new tells whether it was missing or empty.  Null when it cannot be
    // opened so.
    static std::unique_ptr<OutputFile> append(std::string_view core_path, TextEncoding encoding, bool& is_new);

    // A file of the run's own, in a folder others may write to: whatever
    // stands at core_path is removed first (a stale file, or a link, never
    // the link's target), then a new file is made there that only its owner
    // may read and write, failing rather than following a link or reusing a
    // file that appears meanwhile.  Null when that fails.
    static std::unique_ptr<OutputFile> create_private(std::string_view core_path);

    // A file in memory: when it is closed (or destroyed), target holds the
    // bytes a file on disk would hold.  Null only when no memory is left.
    static std::unique_ptr<OutputFile> in_memory(std::string& target, TextEncoding encoding = TextEncoding::ShiftJis);

    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes) {
        if (file_ == nullptr || bytes.empty()) return;
        if (encoding_ == TextEncoding::ShiftJis)
            ::fwrite_unlocked(bytes.data(), 1, bytes.size(), file_);
        else
            write_utf8(bytes);
    }
    void put(char c) {
        if (file_ == nullptr) return;
        if (encoding_ == TextEncoding::ShiftJis)
            ::putc_unlocked(static_cast<unsigned char>(c), file_);
        else
            write_utf8(std::string_view(&c, 1));
    }
    void print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // Makes the file on disk hold size bytes without writing them, so that
    // a file that may never be read costs no writing; they read as zeros.
    // False when the disk cannot hold them, the file may not grow so far,
    // or the file is not on disk.
    bool reserve(std::uint64_t size);

    // True once a write has failed.
    bool error() const;

    // Closes the file; false when the error indicator was set or the close
    // failed (for example when the disk is full).  Later calls return true.
    bool close();

private:
    OutputFile(std::FILE* f, TextEncoding encoding);
    void write_utf8(std::string_view bytes);

    std::FILE* file_;
    TextEncoding encoding_;
    SjisDecoder decoder_;
    bool in_memory_ = false;
};

}  // namespace quorix::platform
