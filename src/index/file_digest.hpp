// What the index keeps to know a file again: its size, its modification
// time and the SHA-256 of its bytes.  The digest is what tells "the same
// bytes"; size and time may only tell that a file has changed.  The size
// and time are read before the bytes, so a file written while it is read
// shows a time newer than the one kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorix::index {

struct FileFacts {
    std::int64_t size = 0;
    std::int64_t mtime_ns = 0;  // nanoseconds since the epoch
    std::string sha256;         // 32 bytes
};

// The facts of the file at host_path, or nullopt when it cannot be read.
std::optional<FileFacts> file_facts(const std::string& host_path);

// The SHA-256 of bytes (32 bytes).
std::string sha256(std::string_view bytes);

}  // namespace quorix::index
