#include "platform/paths.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/text_case.hpp"

namespace quorix::platform {

std::string host_path(std::string_view core_path) {
    std::string out(core_path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of dir that equals name without regard to ASCII case; the
// smallest in byte order when several do.  Empty when there is none.
std::string find_entry_ignoring_case(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return {};
    std::string best;
    while (struct dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        if (equal_ignoring_ascii_case(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    ::closedir(d);
    return best;
}

}  // namespace

std::string resolve_for_reading(std::string_view core_path) {
    std::string exact = host_path(core_path);
    if (exact.empty() || exists(exact)) return exact;

    // Walk the components; keep each that exists, else look it up by case.
    std::string resolved;
    size_t pos = 0;
    if (exact[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= exact.size()) {
        size_t slash = exact.find('/', pos);
        if (slash == std::string::npos) slash = exact.size();
        std::string component = exact.substr(pos, slash - pos);
        bool last = slash == exact.size();
        if (component.empty() || component == "." || component == "..") {
            resolved += component;
        } else {
            std::string candidate = resolved + component;
            if (!exists(candidate)) {
                std::string dir = resolved.empty() ? std::string(".") : resolved;
                std::string found = find_entry_ignoring_case(dir, component);
                if (found.empty()) return exact;
                candidate = resolved + found;
            }
            resolved = candidate;
        }
        if (last) break;
        resolved += '/';
        pos = slash + 1;
    }
    return resolved;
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
