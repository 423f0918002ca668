#include "project/source_names.hpp"

#include "platform/host_path_forms.hpp"

namespace quorix::project {

namespace {

// path relative to folder when path lies inside it; both absolute and in
// normal form.  Empty when it lies elsewhere.
std::string inside(const std::string& folder, const std::string& path) {
    if (folder == "/") return path.size() > 1 ? path.substr(1) : std::string();
    if (path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
        return path.substr(folder.size() + 1);
    return {};
}

}  // namespace

std::string shown_source_path(std::string_view input_folder, std::string_view source) {
    const std::string absolute = platform::absolute_host_path(source);
    if (!input_folder.empty()) {
        std::string relative = inside(platform::absolute_host_path(input_folder), absolute);
        if (!relative.empty()) return relative;
    }
    std::string relative = inside(platform::absolute_host_path("."), absolute);
    if (!relative.empty()) return relative;

    if (!source.empty() && source[0] != '/') {
        // Outside the current folder, given relatively: the normal form
        // starts with the ".." that climb out, and has none after them.
        std::string normal = platform::join_host_path("", source);
        std::string shown;
        size_t pos = 0;
        while (normal.compare(pos, 3, "../") == 0) {
            shown += "__/";
            pos += 3;
        }
        if (normal.compare(pos, std::string::npos, "..") == 0) return shown + "__";
        return shown + normal.substr(pos);
    }
    return "_root" + absolute;
}

}  // namespace quorix::project
