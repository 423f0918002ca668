// The host's answers for a path: stat for what it is, access for what the
// user may do with it.
#include "platform/path_problem.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/paths.hpp"

namespace quorix::platform {

namespace {

bool exists(const std::string& host, struct stat& st) { return ::stat(host.c_str(), &st) == 0; }

// "out/a.txt" gives "out", "/a.txt" gives "/" and a bare "a.txt" gives ".", so the result is never
// empty for a path with or without a folder part.
std::string parent_of(const std::string& host) {
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host.substr(0, slash);
}

}  // namespace

PathProblem reading_problem(std::string_view core_path) {
    const std::string host = host_path(core_path);
    struct stat st {};
    // Any failure of stat counts as Missing, including a link whose target is gone or a folder on
    // the way that may not be searched.
    if (!exists(host, st)) return PathProblem::Missing;
    if (S_ISDIR(st.st_mode)) return PathProblem::IsFolder;
    if (::access(host.c_str(), R_OK) != 0) return PathProblem::NotReadable;
    return PathProblem::None;
}

PathProblem writing_problem(std::string_view core_path) {
    const std::string host = host_path(core_path);
    struct stat st {};
    // An existing file is judged by its own permission; its folder matters only when the file
    // would have to be made.
    if (exists(host, st)) {
        if (S_ISDIR(st.st_mode)) return PathProblem::IsFolder;
        return ::access(host.c_str(), W_OK) != 0 ? PathProblem::NotWritable : PathProblem::None;
    }
    const std::string parent = parent_of(host);
    if (!exists(parent, st)) return PathProblem::FolderMissing;
    if (!S_ISDIR(st.st_mode)) return PathProblem::NotFolder;
    // Making an entry in a folder takes search permission as well as write permission, so both are
    // asked for at once.
    return ::access(parent.c_str(), W_OK | X_OK) != 0 ? PathProblem::NotWritable : PathProblem::None;
}

PathProblem folder_problem(std::string_view core_folder) {
    // Separators at the end are then dropped while more than one character is left: "out//" is
    // asked about as "out", and "/" stays the root.
    std::string host = core_folder.empty() ? std::string(".") : host_path(core_folder);
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    struct stat st {};
    if (!exists(host, st)) return PathProblem::Missing;
    if (!S_ISDIR(st.st_mode)) return PathProblem::NotFolder;
    return ::access(host.c_str(), W_OK | X_OK) != 0 ? PathProblem::NotWritable : PathProblem::None;
}

std::string shown_path(std::string_view core_path) {
    std::string host = host_path(core_path);
    // A folder given as "out/" is kept with one separator, not two.
    while (host.size() > 1 && host.ends_with("//")) host.pop_back();
    return host;
}

}  // namespace quorix::platform
