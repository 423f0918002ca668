// A hard link gives the name only when it is free, in one step; where the
// file system has no hard links, a rename after a look at the name is the
// nearest the host offers.
#include "platform/new_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace quorix::platform {

std::string private_sibling_name(const std::string& path) {
    return path + ".new-" + std::to_string(static_cast<long>(::getpid()));
}

PlaceResult place_new_file(const std::string& made, const std::string& path) {
    if (::link(made.c_str(), path.c_str()) == 0) {
        ::unlink(made.c_str());
        return PlaceResult::Placed;
    }
    if (errno == EEXIST || ::access(path.c_str(), F_OK) == 0) return PlaceResult::NameTaken;
    if (std::rename(made.c_str(), path.c_str()) == 0) return PlaceResult::Placed;
    ::unlink(made.c_str());
    return PlaceResult::Failed;
}

bool sync_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

void remove_if_present(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace quorix::platform
