// A hard link gives the name only when it is free, in one step; where the
// file system has no hard links, a rename after a look at the name is the
// nearest the host offers.
#include "platform/new_file.hpp"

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
    if (errno == EEXIST) {
        ::unlink(made.c_str());
        return PlaceResult::NameTaken;
    }
    if (::access(path.c_str(), F_OK) == 0) {
        ::unlink(made.c_str());
        return PlaceResult::NameTaken;
    }
    if (std::rename(made.c_str(), path.c_str()) == 0) return PlaceResult::Placed;
    ::unlink(made.c_str());
    return PlaceResult::Failed;
}

}  // namespace quorix::platform
