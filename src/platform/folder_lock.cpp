/*
 * Takes and releases an exclusive flock through a descriptor kept in fd_, which is set only once
 * the lock is held.
 */
#include "platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/paths.hpp"

namespace quorix::platform {

bool FolderLock::acquire(std::string_view core_folder) {
    if (held()) return true;
    std::string folder = host_path(core_folder);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result;
    do {
        // A signal can interrupt the wait, so EINTR starts it again; other errors end the attempt.
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FolderLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace quorix::platform
