// What the exports keep of each source beyond the run-wide tables: its name
// and the path it was read from, and, when an export reads them, the
// include list (released after the .ICT listing in a classic run) and the
// #if groups the conditional-compilation listing met.  Nothing is kept when
// no export asks for it, so a classic run keeps its memory profile.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "common/conditional_groups.hpp"
#include "common/run_context.hpp"
#include "platform/input_folders.hpp"
#include "preprocessor/include_record.hpp"

namespace quorix::exports {

struct KeptSource {
    std::string name;  // as the reports show it
    std::string path;  // the host path it was read from
    bool includes_kept = false;
    preprocessor::IncludeList includes;
    bool conditionals_kept = false;
    ConditionalGroups conditionals;
};

// The host path of a file the run read, as the exports show it: found as
// the program opens it (letter case resolved, from the run's memory of its
// input folders), in its normal form.
std::string host_file_path(platform::InputFolders& folders, const std::string& core_path);

class KeptSources {
public:
    // Decides from the long options what to keep: names and paths for the
    // exports that show sources (--json, --include-dot, --tags, --html),
    // include lists for --json, --include-dot and --html, #if groups for
    // --json.
    void configure(const ExtendedOptions& settings);

    // A source whose turn has ended, in file order: the listed name
    // found_name in source_folder, shown as shown_name, with its include
    // list when it was preprocessed (the found paths are kept as host
    // paths) and its #if groups when the conditional-compilation listing
    // was made.
    void keep_source(platform::InputFolders& folders, const std::string& source_folder,
                     const std::string& found_name, const std::string& shown_name,
                     const preprocessor::IncludeList* include_list, ConditionalGroups* conditionals);

    // Whether #if groups are kept: the listing needs to record them.
    bool keeps_conditionals() const { return keep_conditionals_; }

    const std::deque<KeptSource>& sources() const { return sources_; }

    // The host path of the source of that name, or the name itself.
    std::string path_of(const std::string& name) const;

private:
    bool keep_sources_ = false;
    bool keep_includes_ = false;
    bool keep_conditionals_ = false;
    std::deque<KeptSource> sources_;
    std::unordered_map<std::string, size_t> by_name_;  // the first source of each name
    std::unordered_map<std::string, std::string> host_paths_;  // of the found paths met so far
};

}  // namespace quorix::exports
