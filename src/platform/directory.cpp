#include "platform/directory.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/paths.hpp"
#include "platform/text_case.hpp"

namespace quorix::platform {

bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") pattern = "*";
    // Iterative match with one backtrack point for the last '*'.
    size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || ascii_lower(pattern[p]) == ascii_lower(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> find_matching_files(std::string_view core_pattern) {
    size_t cut = core_pattern.find_last_of("/\\");
    std::string dir = cut == std::string_view::npos ? std::string() : host_path(core_pattern.substr(0, cut + 1));
    std::string_view name_pattern = cut == std::string_view::npos ? core_pattern : core_pattern.substr(cut + 1);

    std::vector<std::string> found;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return found;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (!wildcard_match(name_pattern, name)) continue;
        struct stat st;
        if (::stat((dir + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back(std::move(name));
    }
    ::closedir(d);
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace quorix::platform
