#include "platform/paths.hpp"

#include <unistd.h>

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

std::string listed_file_path(std::string_view core_folder, std::string_view listed_name) {
    std::string folder(core_folder);
    if (listed_name.find('\\') == std::string_view::npos) return folder + std::string(listed_name);
    return HOST_FORM + host_path(folder) + std::string(listed_name);
}

std::string executable_directory() {
    std::vector<char> buffer(4096);
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return {};
    std::string path(buffer.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool remove_file(std::string_view core_path) { return std::remove(host_path(core_path).c_str()) == 0; }

}  // namespace quorix::platform
