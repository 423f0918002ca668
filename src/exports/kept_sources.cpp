/*
 * Records for each source what the exports will read later, under the control of three flags.
 * configure must run before the first keep_source, as the flags start false and nothing is stored
 * while they are. keep_source appends one entry and indexes it by its shown name, and path_of
 * answers from that index.
 */
#include "exports/kept_sources.hpp"

#include <filesystem>

#include "platform/paths.hpp"

namespace quorix::exports {

std::string host_file_path(platform::InputFolders& folders, const std::string& core_path) {
    const std::optional<std::string> found = folders.resolve(core_path);
    // A path that resolve does not find falls back to the plain host path. Normalising works on
    // the text alone: a/./b/../c.h becomes a/c.h.
    return std::filesystem::path(found ? *found : platform::host_path(core_path)).lexically_normal().string();
}

void KeptSources::configure(const ExtendedOptions& s) {
    keep_includes_ = !s.json_path.empty() || !s.include_dot_path.empty() || !s.html_path.empty();
    keep_conditionals_ = !s.json_path.empty();
    keep_sources_ = keep_includes_ || !s.tags_path.empty();
}

void KeptSources::keep_source(platform::InputFolders& folders, const std::string& source_folder,
                              const std::string& found_name, const std::string& shown_name,
                              const preprocessor::IncludeList* include_list, ConditionalGroups* conditionals) {
    if (!keep_sources_) return;
    KeptSource& source = sources_.emplace_back();
    source.name = shown_name;
    source.path = host_file_path(folders, platform::listed_file_path(source_folder, found_name));
    // try_emplace leaves an earlier entry in place, so a repeated name still gives the first
    // source's path.
    by_name_.try_emplace(shown_name, sources_.size() - 1);
    if (keep_conditionals_ && conditionals != nullptr) {
        source.conditionals_kept = true;
        // The swap takes the groups without copying them and leaves the caller the new entry's
        // empty ones.
        source.conditionals.swap(*conditionals);
    }
    if (keep_includes_ && include_list != nullptr) {
        source.includes_kept = true;
        source.includes = *include_list;
        // A header is read by many sources, and many times by one: its
        // host path is found once.
        for (preprocessor::IncludeRecord& r : source.includes) {
            if (r.found_path.empty()) continue;
            auto [it, added] = host_paths_.try_emplace(r.found_path);
            if (added) it->second = host_file_path(folders, r.found_path);
            r.found_path = it->second;
        }
    }
}

std::string KeptSources::path_of(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? name : sources_[it->second].path;
}

}  // namespace quorix::exports
