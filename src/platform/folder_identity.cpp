/*
 * Reduces a folder name to one absolute spelling, so that folders can be compared as text.
 * folder_identity resolves links in the part of the path that exists and appends the remainder;
 * folder_within compares two such results.
 */
#include "platform/folder_identity.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace quorix::platform {

namespace {

// The real path of an existing folder, or none.
bool real_folder(const std::string& path, std::string& out) {
    // Given a null buffer, realpath allocates the result with malloc, so it has to go back through
    // free.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (real == nullptr) return false;
    out = real.get();
    return true;
}

}  // namespace

std::string folder_identity(std::string_view host_folder) {
    std::error_code error;
    std::filesystem::path path = host_folder.empty() ? std::filesystem::path(".") : std::filesystem::path(host_folder);
    path = std::filesystem::absolute(path, error).lexically_normal();
    if (error) return std::string();
    // Down from the folder to the nearest one that exists; the rest as written.
    std::filesystem::path rest;
    // If /w/out links to /d and /w/out/new does not exist, the first pass moves "new" into rest,
    // the second resolves /d, and the result is "/d/new".
    for (std::filesystem::path at = path;; at = at.parent_path()) {
        std::string real;
        if (real_folder(at.string(), real)) {
            std::filesystem::path whole = std::filesystem::path(real) / rest;
            std::string text = whole.lexically_normal().string();
            while (text.size() > 1 && text.back() == '/') text.pop_back();
            return text;
        }
        if (at == at.parent_path()) return std::string();
        rest = at.filename() / rest;
    }
}

bool folder_within(std::string_view folder, std::string_view outer) {
    if (outer.empty() || !folder.starts_with(outer)) return false;
    // The '/' check keeps "/a/bc" from counting as inside "/a/b"; the root already ends with its
    // slash and needs none.
    return folder.size() == outer.size() || outer == "/" || folder[outer.size()] == '/';
}

}  // namespace quorix::platform
