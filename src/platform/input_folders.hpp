// The run's memory of its input folders.  A run looks up the same folders
// again and again: every file argument searches the input folder, and every
// #include tries the includer's folder and each include folder, falling
// back on a search without regard to letter case when the exact name does
// not exist.  Here each folder is read once, when a lookup first needs it,
// and its listing is kept for the run; each path looked up is remembered
// with its answer, a failed one included.  The folder search for file
// arguments and the lookups of files to read both answer from this memory.
//
// The memory holds each folder as it was when first read: a file that
// appears in it later in the run is not seen, and one that goes away is
// still listed (opening it then fails as for a missing file).  Only input
// files and folders are looked up here; the work file, which the run itself
// creates and removes, is read without it and is left out of every listing
// of its folder (see leave_out).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorix::platform {

class InputFolders {
public:
    // The host path of the file core_path names: the exact name when it
    // exists, otherwise the first entry (in byte order) of each folder level
    // that matches without regard to ASCII case; none when nothing matches.
    std::optional<std::string> resolve(std::string_view core_path);

    // The regular files of the pattern's folder whose names do not start
    // with '.' and match its name pattern (see wildcard_match), as bare
    // names in ascending byte order.
    std::vector<std::string> find_matching_files(std::string_view core_pattern);

    // The folders in core_folder whose names do not start with '.', as bare
    // names in ascending byte order; a link to a folder is no folder here.
    std::vector<std::string> subfolders(std::string_view core_folder);

    // The regular file (or link to one) named name in core_folder: the
    // entry equal to name when there is one, else the first (in byte
    // order) equal to it without regard to ASCII case; its listed name, or
    // none.  Wild cards are plain characters here.
    std::optional<std::string> find_named_file(std::string_view core_folder, std::string_view name);

    // The file core_path names is never an input: it is left out of the
    // listing of its folder.  The run names its work file here.
    void leave_out(std::string_view core_path);

private:
    struct Entry {
        std::string name;
        unsigned char type;      // the listing's file type (DT_...)
        signed char regular;     // -1 until known, then 0 or 1
    };
    struct Listing {
        std::vector<Entry> entries;  // ascending byte order
        // Each name in ASCII lower case, with the indices of the entries
        // that have it (ascending).
        std::unordered_map<std::string, std::vector<std::size_t>> by_lower_name;
    };
    using FolderId = std::pair<std::uint64_t, std::uint64_t>;  // device, inode

    static void index_names(Listing& listing);
    Listing& listing(const std::string& host_folder);
    // The entry of host_folder equal to name without regard to ASCII case,
    // the smallest in byte order; empty when there is none.
    std::string find_ignoring_case(const std::string& host_folder, const std::string& name);
    bool is_regular(const std::string& host_folder, Entry& entry);
    static bool is_folder(const std::string& host_folder, const Entry& entry);
    std::optional<std::string> resolve_uncached(std::string_view core_path);

    std::unordered_map<std::string, Listing*> by_spelling_;  // host folder as written
    std::map<FolderId, Listing> by_folder_;
    std::vector<std::unique_ptr<Listing>> unreadable_;       // folders that could not be read
    std::unordered_map<std::string, std::optional<std::string>> resolved_;
    std::map<FolderId, std::string> left_out_;
};

}  // namespace quorix::platform
