/*
 * Creates the file exclusively, writes the bytes in a loop and reports success only when both the
 * writing and the close succeeded.
 */
#include "platform/fresh_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quorix::platform {

namespace {

int make_new(const std::string& path) {
    int fd = -1;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take only part: of 10 bytes with 4 taken, 6 go round again.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool write_fresh_file(const std::string& path, std::string_view bytes) {
    int fd = make_new(path);
    // One retry only: a name taken again after the unlink makes the call fail.
    if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) fd = make_new(path);
    if (fd < 0) return false;
    const bool written = write_all(fd, bytes);
    return ::close(fd) == 0 && written;
}

}  // namespace quorix::platform
