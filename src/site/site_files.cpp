#include "site/site_files.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/fatal.hpp"
#include "common/messages.hpp"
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

SiteFiles::SiteFiles(std::string root) : root_(platform::host_path(root)) {
    if (root_.empty()) root_.push_back('.');
    if (root_.back() != '/') root_ += '/';
    std::error_code ec;
    for (const char* folder : {"", "s", "f", "h"}) {
        const std::string path = joined(root_, folder);
        std::filesystem::create_directories(path, ec);
        if (!std::filesystem::is_directory(path)) cannot_write(path);
    }
}

void SiteFiles::write(const std::string& name, std::string_view bytes) {
    const std::string path = joined(root_, name);
    // A file of an earlier site is removed rather than cut short: the file
    // system would write the old bytes out first on cutting it short.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) cannot_write(path);
    platform::note_written_bytes(path, bytes);
    bytes_ += bytes.size();
    ++files_;
}

std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

}  // namespace quorix::site
