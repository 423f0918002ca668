/*
 * Builds host paths with std::filesystem and brings joined and absolute ones to a single normal
 * form, so that equal places compare as equal text; links are not resolved.
 */
#include "platform/host_path_forms.hpp"

#include <filesystem>

namespace quorix::platform {

namespace fs = std::filesystem;

namespace {

std::string normal_form(const fs::path& path) {
    std::string text = path.lexically_normal().string();
    // "a/b/" and "a/b" name the same folder; keep the root's own slash.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::string join_host_path(std::string_view folder, std::string_view path) {
    fs::path p(path);
    if (folder.empty() || p.is_absolute()) return normal_form(p);
    // "/w/p" with "../c.h" gives "/w/c.h".
    return normal_form(fs::path(folder) / p);
}

std::string host_parent_folder(std::string_view path) { return fs::path(path).parent_path().string(); }

std::string absolute_host_path(std::string_view path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    // When the current folder cannot be determined, the path is still normalised but may stay
    // relative.
    return normal_form(ec ? fs::path(path) : absolute);
}

}  // namespace quorix::platform
