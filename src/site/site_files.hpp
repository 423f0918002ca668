// The files of the site: every one is written inside the site's folder,
// under a name the site makes itself (numbers, never a source's name), so
// nothing a source is called can lead a file outside it.  A file that
// cannot be written ends the run as a report that cannot be written does.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix::site {

class SiteFiles {
public:
    // Makes the folder (and its s/, f/ and h/ folders) when missing.
    explicit SiteFiles(std::string root);

    // Makes the folder name (relative to the folder) when missing.
    void make_folder(const std::string& name);

    // Writes name (relative to the folder) with the given bytes.
    void write(const std::string& name, std::string_view bytes);

    // The folder's host path, ending in '/'.
    const std::string& root() const { return root_; }
    // The host path, ending in '/', of the folder named root.
    static std::string root_of(const std::string& root);

    std::uint64_t bytes_written() const { return bytes_; }
    std::uint64_t files_written() const { return files_; }

private:
    std::string root_;
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<std::uint64_t> files_{0};
};

// Reads a whole file by its host path; empty when it cannot be read.
std::string read_whole_file(const std::string& path);

}  // namespace quorix::site
