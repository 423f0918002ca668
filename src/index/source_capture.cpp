// The include list is the pre-order of the include tree: a record of level
// L was read while L files were open, and the file it found is open at
// depth L + 1 until a later record of level L or less comes.  So walking
// the records with the file open at each depth tells which file holds each
// #include, and, stopping at each definition's count of earlier records,
// which file holds each #define.
#include "index/source_capture.hpp"

#include <algorithm>

#include "exports/kept_sources.hpp"
#include "platform/paths.hpp"

namespace quorix::index {

namespace {

void add_lines(std::string& text, const char* kind, const std::vector<std::string>& values) {
    for (const std::string& v : values) text += std::string(kind) + " " + v + "\n";
}

}  // namespace

std::string settings_text(const project::SourceSettings& s) {
    std::string text;
    add_lines(text, "iquote", s.quote_dirs);
    add_lines(text, "I", s.include_dirs);
    add_lines(text, "isystem", s.system_dirs);
    add_lines(text, "idirafter", s.after_dirs);
    for (const MacroSetting& m : s.macros)
        text += (m.kind == MacroSetting::Kind::Define ? "D " : "U ") + m.directive_text() + "\n";
    add_lines(text, "include", s.forced_includes);
    if (!s.working_folder.empty()) text += "cwd " + s.working_folder + "\n";
    if (s.no_standard_dirs) text += "nostdinc\n";
    return text;
}

PathId CapturedRun::path_id(const std::string& host_path) {
    auto [it, added] = path_ids_.try_emplace(host_path, static_cast<PathId>(paths_.size()));
    if (added) {
        paths_.push_back(host_path);
        hasher_.add(paths_.size() - 1, host_path);
    }
    return it->second;
}

PathId CapturedRun::found_path_id(platform::InputFolders& folders, const std::string& core_path) {
    auto it = found_ids_.find(core_path);
    if (it != found_ids_.end()) return it->second;
    const PathId id = path_id(exports::host_file_path(folders, core_path));
    found_ids_.emplace(core_path, id);
    return id;
}

void CapturedRun::begin_source(platform::InputFolders& folders, const std::string& source_folder,
                               const std::string& found_name, const std::string& shown_name,
                               const project::SourceSettings& settings) {
    if (!active_) return;
    CapturedSource& s = sources_.emplace_back();
    s.name = shown_name;
    s.file = found_path_id(folders, platform::listed_file_path(source_folder, found_name));
    s.settings = settings_text(settings);
    s.files_read.push_back(s.file);
}

void CapturedRun::note_name_copy(const std::string& copy) {
    if (active_ && !sources_.empty()) sources_.back().name_copy = &copy;
}

std::uint32_t& CapturedRun::row_slot(std::vector<std::vector<std::uint32_t>>& table, PathId file, int line) {
    if (table.size() <= file) table.resize(static_cast<size_t>(file) + 1);
    std::vector<std::uint32_t>& lines = table[file];
    const auto at = static_cast<size_t>(std::max(line, 0));
    if (lines.size() <= at) lines.resize(std::max(at + 1, lines.size() * 2), NO_ROW);
    return lines[at];
}

void CapturedRun::add_include(PathId file, int line, const std::string& name, PathId found) {
    std::uint32_t& slot = row_slot(include_rows_, file, line);
    if (slot != NO_ROW && includes_[slot].found == found) return;
    if (slot != NO_ROW && !other_includes_.insert(include_key(file, line, found)).second) return;
    if (slot == NO_ROW) slot = static_cast<std::uint32_t>(includes_.size());
    includes_.push_back({file, line, name, found});
}

void CapturedRun::add_macro(std::string_view name, PathId file, int line) {
    std::uint32_t& slot = row_slot(macro_rows_, file, line);
    if (slot != NO_ROW) return;
    slot = static_cast<std::uint32_t>(macros_.size());
    macros_.push_back({std::string(name), file, line});
}

void CapturedRun::keep_preprocessed(platform::InputFolders& folders, const preprocessor::IncludeList& includes,
                                    const preprocessor::MacroDefinitionList& definitions) {
    if (!active_ || sources_.empty()) return;
    CapturedSource& source = sources_.back();
    // open[d]: the file open at depth d (NO_PATH: none found there).
    std::vector<PathId> open{NO_PATH, source.file};
    std::unordered_set<PathId> read(source.files_read.begin(), source.files_read.end());
    size_t next_definition = 0;
    auto define_up_to = [&](size_t records) {
        for (; next_definition < definitions.size() && definitions[next_definition].includes_before <= records;
             ++next_definition) {
            const preprocessor::MacroDefinition& d = definitions[next_definition];
            const size_t depth = static_cast<size_t>(std::max(d.depth, 1));
            if (depth < open.size() && open[depth] != NO_PATH) add_macro(definitions.name(d), open[depth], d.line);
        }
    };
    for (size_t i = 0; i < includes.size(); ++i) {
        define_up_to(i);
        const preprocessor::IncludeRecord& r = includes[i];
        const size_t level = static_cast<size_t>(std::max(r.level, 1));
        const PathId found = r.found_path.empty() ? NO_PATH : found_path_id(folders, r.found_path);
        open.resize(std::min(open.size(), level + 1), NO_PATH);
        if (level < open.size() && open[level] != NO_PATH) add_include(open[level], r.line, r.file_name, found);
        open.resize(level + 1, NO_PATH);
        open.push_back(found);
        if (found != NO_PATH && read.insert(found).second) source.files_read.push_back(found);
    }
    define_up_to(includes.size());
}

}  // namespace quorix::index
