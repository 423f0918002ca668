// The size and modification time of a file as the host keeps them, for
// the project index's record of the files a run read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorix::platform {

struct FileStamp {
    std::int64_t size = 0;
    std::int64_t mtime_ns = 0;  // nanoseconds since the epoch
};

// The stamp of the regular file at host_path, or nullopt.
std::optional<FileStamp> file_stamp(const std::string& host_path);

// The modification time of the folder at host_path ("" for the current
// folder), or nullopt when it is none.  It changes whenever an entry is
// made, removed or renamed in it.
std::optional<std::int64_t> folder_time(const std::string& host_path);

// The time now on the clock file times are kept by, in nanoseconds since
// the epoch.
std::int64_t clock_now_ns();

}  // namespace quorix::platform
