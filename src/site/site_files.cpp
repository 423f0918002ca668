/*
 * Puts the site's files under one root folder and keeps totals of what was written. The
 * constructor settles the root as a host path ending in '/', and names are simply appended to it.
 * Failure to make a folder or file goes to cannot_write, which does not return, so callers have no
 * error to check.
 */
#include "site/site_files.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "platform/fresh_file.hpp"
#include "platform/paths.hpp"
#include "platform/written_files.hpp"

namespace quorix::site {

namespace {

// a + b, made by appending (the operator form trips a false warning of
// the compiler about overlapping copies).
std::string joined(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
}

[[noreturn]] void cannot_write(const std::string& path) {
    fatal_error(joined(joined(MessageTable[MSG_OUTPUT_OPEN], "："), path));
}

}  // namespace

std::string SiteFiles::root_of(const std::string& root) {
    std::string path = platform::host_path(root);
    if (path.empty()) path.push_back('.');
    // joined adds no separator, so the '/' must be here: a path "out" becomes "out/", and an empty
    // one has become "./" rather than "/".
    if (path.back() != '/') path += '/';
    return path;
}

SiteFiles::SiteFiles(std::string root) : root_(root_of(root)) {
    for (const char* folder : {"", "s", "f", "h"}) make_folder(folder);
}

void SiteFiles::make_folder(const std::string& name) {
    const std::string path = joined(root_, name);
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // ec is not looked at: what counts is that the folder is there now, whether just made or from
    // before.
    if (!std::filesystem::is_directory(path)) cannot_write(path);
}

void SiteFiles::write(const std::string& name, std::string_view bytes) {
    const std::string path = joined(root_, name);
    if (!platform::write_fresh_file(path, bytes)) cannot_write(path);
    platform::note_written_bytes(path, bytes);
    // Counted after the write, so a failed file is in neither total.
    bytes_ += bytes.size();
    ++files_;
}

std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cuts off the zero bytes that resize left when fewer came than file_size told.
        text.resize(static_cast<size_t>(in.gcount()));
        if (in.gcount() < static_cast<std::streamsize>(size) || in.peek() == std::char_traits<char>::eof()) return text;
        in.clear();
    }
    // A file whose size is not known ahead (or that grew) is read to its end.
    std::ostringstream rest;
    rest << in.rdbuf();
    return text + std::move(rest).str();
}

}  // namespace quorix::site
