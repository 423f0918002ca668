// What a run wrote to disk: each file it made (path, size, modification
// time and the SHA-256 of the bytes it wrote, taken as they went out, so
// nothing is read back), for the project index, which keeps them to know
// later whether those files still stand as written.  A run installs its
// record for as long as it writes (WrittenFiles::Scope); the files it
// makes then are noted from any thread.  A file the run only added to (a
// report appended to) cannot be told from its bytes alone: the record
// then says it is not whole.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_times.hpp"

namespace quorix::platform {

struct WrittenFile {
    std::string path;  // host path as the run opened it
    std::int64_t size = 0;
    std::int64_t mtime_ns = 0;
    std::string sha256;  // 32 bytes
};

class WrittenFiles {
public:
    // Notes a file written whole; a later note of the same path replaces it.
    void note(WrittenFile file);
    // A file was written in a way the record cannot follow.
    void note_unfollowed() { std::lock_guard lock(mutex_); whole_ = false; }

    bool whole() const { return whole_; }
    // In the order first written.
    std::vector<WrittenFile> files() const;
    bool has(const std::string& host_path) const;

    // What the run before wrote, as recorded at recorded_ns; set before
    // any file is written, read-only then.
    void set_previous(std::vector<WrittenFile> files, std::int64_t recorded_ns);
    // The SHA-256 of bytes the file at host_path has now, as the run before
    // wrote them: its stamp then, else nullopt.  Its size and time tell
    // when the time is more than two seconds older than the record, else
    // its hash does.
    std::optional<FileStamp> holds_previous_bytes(const std::string& host_path, const std::string& sha256) const;
    // As holds_previous_bytes, but a file the run before did not record
    // (it left no record) is read: its stamp when it holds those bytes.
    std::optional<FileStamp> holds_bytes(const std::string& host_path, const std::string& sha256) const;

    // The record that files made from now on are noted in, until the scope
    // ends.  One at a time.
    class Scope {
    public:
        explicit Scope(WrittenFiles& record);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    mutable std::mutex mutex_;
    std::vector<WrittenFile> files_;
    std::unordered_map<std::string, std::size_t> place_;
    bool whole_ = true;
    std::unordered_map<std::string, WrittenFile> previous_;
    std::int64_t previous_recorded_ns_ = 0;
};

// The record installed now, or null.
WrittenFiles* current_written_files();

// Notes the file at host_path, just written with bytes, in the record
// installed now (if any).
void note_written_bytes(const std::string& host_path, std::string_view bytes);

// Writes bytes, whose SHA-256 is sha256, to the file at host_path and notes
// it in record; false when it cannot be written.
bool write_noted_file(const std::string& host_path, std::string_view bytes, const std::string& sha256,
                      WrittenFiles& record);

// The SHA-256 of bytes, 32 bytes; empty when it cannot be made.
std::string sha256_of(std::string_view bytes);

// Hashes bytes handed in pieces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void add(std::string_view bytes);
    // The digest (32 bytes), empty when it failed.
    std::string finish();

private:
    void* ctx_;
    bool failed_ = false;
};

}  // namespace quorix::platform
