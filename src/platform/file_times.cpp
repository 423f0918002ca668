/*
 * Reads times through stat, which follows links, and folds seconds and nanoseconds into one 64-bit
 * count, so that file, folder and clock times compare directly: 2 s and 5 ns give 2000000005.
 */
#include "platform/file_times.hpp"

#include <sys/stat.h>
#include <time.h>

namespace quorix::platform {

std::optional<FileStamp> file_stamp(const std::string& host_path) {
    struct stat st {};
    if (stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<std::int64_t> folder_time(const std::string& host_path) {
    struct stat st {};
    // stat fails on an empty path, so the current folder is asked for as ".".
    if (stat(host_path.empty() ? "." : host_path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::int64_t clock_now_ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace quorix::platform
