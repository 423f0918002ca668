/*
 * Turns the program's paths into the host's and answers a few questions about the file system with
 * them. A path comes in two forms: with '\' as separator, or marked by a leading NUL as already in
 * host form. listed_file_path makes the marked form, and host_path and is_host_path_of both
 * recognise it, so the three must agree on the marker. The functions that take a core path pass it
 * through host_path before the system sees it.
 */
#include "platform/paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace quorix::platform {

namespace {

constexpr char HOST_FORM = '\0';  // first byte of a path already in host form

}  // namespace

std::string host_path(std::string_view core_path) {
    if (!core_path.empty() && core_path[0] == HOST_FORM) return std::string(core_path.substr(1));
    std::string out(core_path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool is_host_path_of(std::string_view core_path, std::string_view host) {
    if (!core_path.empty() && core_path[0] == HOST_FORM) return core_path.substr(1) == host;
    // The four-iterator form also compares the lengths, so a mere prefix does not match; "a\b"
    // matches "a/b".
    return std::equal(core_path.begin(), core_path.end(), host.begin(), host.end(),
                      [](char core, char h) { return (core == '\\' ? '/' : core) == h; });
}

std::string listed_file_path(std::string_view core_folder, std::string_view listed_name) {
    std::string folder(core_folder);
    if (listed_name.find('\\') == std::string_view::npos) return folder + std::string(listed_name);
    // Passing the folder through host_path strips a marker it may already carry, so just one
    // stands in front. Folder "src\" and name "a\b.c" give NUL and then "src/a\b.c".
    return HOST_FORM + host_path(folder) + std::string(listed_name);
}

bool create_folders(std::string_view core_folder, std::string_view relative_folder) {
    const std::string base = host_path(core_folder);
    // Each '/' ends one level: "a/b/" makes base + "a", then base + "a/b". Text after the last '/'
    // is not made, and base needs its own separator at the end.
    for (size_t slash = relative_folder.find('/'); slash != std::string_view::npos;
         slash = relative_folder.find('/', slash + 1)) {
        const std::string folder = base + std::string(relative_folder.substr(0, slash));
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string executable_directory() {
    std::vector<char> buffer(4096);
    // readlink writes no terminating NUL, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return {};
    std::string path(buffer.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string installed_config_folder(std::string_view executable_folder) {
    constexpr std::string_view BIN = "/bin/";
    // "/opt/q/bin/" leaves the prefix "/opt/q", while "/bin/" leaves an empty one, which stands
    // for the root.
    if (executable_folder.size() < BIN.size() || !executable_folder.ends_with(BIN)) return {};
    std::string prefix(executable_folder.substr(0, executable_folder.size() - BIN.size()));
    if (prefix.empty() || prefix == "/usr") return "/etc/quorix/";
    return prefix + "/etc/quorix/";
}

bool path_exists(std::string_view core_path) {
    struct stat st {};
    return ::stat(host_path(core_path).c_str(), &st) == 0;
}

bool remove_file(std::string_view core_path) { return std::remove(host_path(core_path).c_str()) == 0; }

}  // namespace quorix::platform
