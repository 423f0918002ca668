// The include list is the pre-order of the include tree: a record of level
// L was read while L files were open, and the file it found is open at
// depth L + 1 until a later record of level L or less comes.  So walking
// the records with the file open at each depth tells which file holds each
// #include, and, stopping at each definition's count of earlier records,
// which file holds each #define.  A worker makes that walk ahead
// (digest_preprocessed), by the source's own numbers of the files; the
// turn then names each file once and keeps each directive the run has not
// kept yet.
#include "index/source_capture.hpp"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "exports/kept_sources.hpp"
#include "platform/paths.hpp"

namespace quorix::index {

namespace {

void add_lines(std::string& text, const char* kind, const std::vector<std::string>& values) {
    for (const std::string& v : values) text += std::string(kind) + " " + v + "\n";
}

}  // namespace

// The order of the kinds is fixed and each list keeps its own order, so the same -I folders in
// another order give another text. An empty working folder and an unset no_standard_dirs add no
// line at all.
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

// The new id is the size of paths_ before the push, so an id is the path's position there. The
// hasher gets the same position, which keeps its facts in step with paths(); the two additions
// must stay together.
PathId CapturedRun::path_id(const std::string& host_path) {
    auto [it, added] = path_ids_.try_emplace(host_path, static_cast<PathId>(paths_.size()));
    if (added) {
        paths_.push_back(host_path);
        hasher_.add(paths_.size() - 1, host_path);
    }
    return it->second;
}

// A cache by core path stands before host_file_path, so a header found again costs one lookup. Two
// core paths may lead to one host path; path_id then gives both the same id.
PathId CapturedRun::found_path_id(platform::InputFolders& folders, const std::string& core_path) {
    auto it = found_ids_.find(core_path);
    if (it != found_ids_.end()) return it->second;
    const PathId id = path_id(exports::host_file_path(folders, core_path));
    found_ids_.emplace(core_path, id);
    return id;
}

// Must come before note_name_copy and keep_preprocessed, which work on the last element of
// sources_. The source's own file goes first in files_read, so that keep_preprocessed can mark it
// as read before it looks at the includes.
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

// Keeps the address, not the text: the string must stay alive and unmoved as long as name_copy is
// used.
void CapturedRun::note_name_copy(const std::string& copy) {
    if (active_ && !sources_.empty()) sources_.back().name_copy = &copy;
}

// Grows the table to reach the slot and fills new slots with NO_ROW. The reference is good until
// the next growth, so callers write through it before they ask for another slot.
std::uint32_t& CapturedRun::row_slot(std::vector<std::vector<std::uint32_t>>& table, PathId file, int line) {
    if (table.size() <= file) table.resize(static_cast<size_t>(file) + 1);
    std::vector<std::uint32_t>& lines = table[file];
    const auto at = static_cast<size_t>(std::max(line, 0));
    if (lines.size() <= at) lines.resize(std::max(at + 1, lines.size() * 2), NO_ROW);
    return lines[at];
}

// The slot answers the common case, the same find again, without hashing. A second, different find
// at that line, as when another source has other include folders, goes through other_includes_ and
// gets a row of its own, while the slot stays with the first row.
void CapturedRun::add_include(PathId file, int line, const std::string& name, PathId found) {
    std::uint32_t& slot = row_slot(include_rows_, file, line);
    if (slot != NO_ROW && includes_[slot].found == found) return;
    if (slot != NO_ROW && !other_includes_.insert(include_key(file, line, found)).second) return;
    // The row number is taken before the push, so it is the position the new row gets.
    if (slot == NO_ROW) slot = static_cast<std::uint32_t>(includes_.size());
    includes_.push_back({file, line, name, found});
}

// The first definition kept at a place stays, and a later one there is dropped whatever its name.
// The name is copied out of the view here, so the row does not depend on the caller's definitions.
void CapturedRun::add_macro(std::string_view name, PathId file, int line) {
    std::uint32_t& slot = row_slot(macro_rows_, file, line);
    if (slot != NO_ROW) return;
    slot = static_cast<std::uint32_t>(macros_.size());
    macros_.push_back({std::string(name), file, line});
}

namespace {

using Digest = PreprocessedDigest;

// The items of directives grouped by the file that holds them, each
// file's in order.
template <typename Directive, typename Item>
void make_digest_blocks(const std::vector<Directive>& directives, std::size_t files, Digest::Blocks& blocks,
                        const Item& item) {
    // A counting sort in two passes: count per file, turn the counts into starts, then place the
    // items. Counts of 2, 0 and 1 give starts of 0, 2 and 2 and three items in all. Every holder
    // must be below files.
    blocks.of_file.assign(files, {});
    for (const Directive& d : directives) ++blocks.of_file[d.holder].count;
    std::uint32_t first = 0;
    for (Digest::Block& b : blocks.of_file) {
        b.first = first;
        first += b.count;
        // Set back to zero because the second pass uses count as the fill position; it ends at the
        // full count again.
        b.count = 0;
    }
    blocks.items.resize(first);
    for (const Directive& d : directives) {
        Digest::Block& b = blocks.of_file[d.holder];
        const std::uint64_t value = item(d);
        blocks.items[b.first + b.count++] = value;
        // The multiplication after each item makes the hash depend on order as well as on values.
        // It is a quick filter: blocks_met still compares the items themselves.
        b.hash = (b.hash ^ value) * 0x100000001b3ull;
    }
}

// The walk of the include list that tells which file holds each directive,
// by the source's numbers of the files.
class DigestWalk {
public:
    DigestWalk(const preprocessor::IncludeList& includes, const preprocessor::MacroDefinitionList& definitions)
        : includes_(includes), definitions_(definitions) {}

    // Good for one call, since it moves the digest out. Definitions with includes_before of i or
    // less go before record i, while open_ still shows the files as they were before that record;
    // the last call takes those after the final include.
    Digest take() {
        for (std::size_t i = 0; i < includes_.size(); ++i) {
            define_up_to(i);
            include(i);
        }
        define_up_to(includes_.size());
        make_blocks();
        return std::move(digest_);
    }

private:
    // Numbers follow the order of first finds, and found_records keeps the record that first found
    // each path. The keys are views into the records, so the include list must not change during
    // the walk. The source's own path is not entered here, so a source that includes itself gets a
    // second number.
    std::uint32_t file_number(std::size_t record) {
        const std::string& path = includes_[record].found_path;
        auto [it, added] = numbers_.try_emplace(path, static_cast<std::uint32_t>(digest_.found_records.size()));
        if (added) digest_.found_records.push_back(static_cast<std::uint32_t>(record));
        return it->second;
    }

    void include(std::size_t i) {
        const preprocessor::IncludeRecord& r = includes_[i];
        const size_t level = static_cast<size_t>(std::max(r.level, 1));
        const std::uint32_t found = r.found_path.empty() ? Digest::NOT_FOUND : file_number(i);
        // Closes the files deeper than this record's level. After a record of level 1 finds file 1
        // and one of level 2 finds file 2, open_ is {none, 0, 1, 2}; a new level 1 record cuts it
        // to {none, 0}, so its holder is file 0, the source.
        open_.resize(std::min(open_.size(), level + 1), Digest::NOT_FOUND);
        if (level < open_.size() && open_[level] != Digest::NOT_FOUND) {
            const std::uint32_t holder = open_[level];
            // The same directive again adds nothing to the index.
            if (seen_includes_.insert({holder, r.line, found}).second)
                digest_.includes.push_back({holder, r.line, static_cast<std::uint32_t>(i), found});
        }
        // Fills skipped levels with NOT_FOUND, so the push lands at depth level + 1 even when the
        // list jumps a level. A file not found is pushed too, which keeps directives at that depth
        // from going to an older file.
        open_.resize(level + 1, Digest::NOT_FOUND);
        open_.push_back(found);
    }

    // next_ carries on from call to call, so the definitions must come in rising order of
    // includes_before. Files already left may still stand deeper in open_; the definition's own
    // depth picks the right one.
    void define_up_to(std::size_t records) {
        for (; next_ < definitions_.size() && definitions_[next_].includes_before <= records; ++next_) {
            const preprocessor::MacroDefinition& d = definitions_[next_];
            const size_t depth = static_cast<size_t>(std::max(d.depth, 1));
            // With no known file at that depth the definition has no holder and is left out, but
            // next_ still moves past it.
            if (depth >= open_.size() || open_[depth] == Digest::NOT_FOUND) continue;
            const std::uint32_t holder = open_[depth];
            if (first_macro_at(holder, d.line)) digest_.macros.push_back({holder, d.line, static_cast<std::uint32_t>(next_)});
        }
    }

    // Whether no definition at that line of that file came before.
    bool first_macro_at(std::uint32_t holder, int line) {
        if (seen_macros_.size() <= holder) seen_macros_.resize(static_cast<std::size_t>(holder) + 1);
        std::vector<bool>& lines = seen_macros_[holder];
        const auto at = static_cast<std::size_t>(std::max(line, 0));
        if (lines.size() <= at) lines.resize(std::max(at + 1, 2 * lines.size()), false);
        if (lines[at]) return false;
        lines[at] = true;
        return true;
    }

    // Only the macro blocks are made here, as a line is enough to know a definition in its file.
    // The include blocks need the run's numbers of the paths, which digest_preprocessed gets after
    // the walk.
    void make_blocks() {
        make_digest_blocks(digest_.macros, digest_.found_records.size(), digest_.macro_blocks,
                           [](const Digest::Macro& m) { return static_cast<std::uint32_t>(m.line); });
    }

    const preprocessor::IncludeList& includes_;
    const preprocessor::MacroDefinitionList& definitions_;
    Digest digest_;
    // open_[d]: the file open at depth d (NOT_FOUND: none found there).
    std::vector<std::uint32_t> open_{Digest::NOT_FOUND, 0};
    std::unordered_map<std::string_view, std::uint32_t> numbers_;  // by the path found
    struct IncludePlace {
        std::uint32_t holder;
        int line;
        std::uint32_t found;
        bool operator==(const IncludePlace&) const = default;
    };
    struct PlaceHash {
        std::size_t operator()(const IncludePlace& p) const {
            const std::uint64_t key = (static_cast<std::uint64_t>(p.holder) << 32) ^ static_cast<std::uint32_t>(p.line);
            return std::hash<std::uint64_t>{}(key * 0x9E3779B97F4A7C15ull ^ p.found);
        }
    };
    std::unordered_set<IncludePlace, PlaceHash> seen_includes_;  // by file, line and the file found
    std::vector<std::vector<bool>> seen_macros_;                 // [file][line]: a definition there came
    std::size_t next_ = 0;  // the next definition
};

}  // namespace

// Takes the lock once for the whole list rather than once a path. NOT_FOUND entries are passed
// through, so the result stays parallel to records and can be read by the source's own file
// number.
std::vector<std::uint32_t> FoundPaths::numbers(const preprocessor::IncludeList& includes,
                                               const std::vector<std::uint32_t>& records) {
    std::vector<std::uint32_t> numbers;
    numbers.reserve(records.size());
    std::lock_guard lock(mutex_);
    for (std::uint32_t record : records) {
        if (record == PreprocessedDigest::NOT_FOUND) {
            numbers.push_back(PreprocessedDigest::NOT_FOUND);
            continue;
        }
        const auto [it, added] =
            numbers_.try_emplace(includes[record].found_path, static_cast<std::uint32_t>(numbers_.size()));
        numbers.push_back(it->second);
    }
    return numbers;
}

// Returns a copy made under the lock, since another thread's keep_answer may move the strings. No
// value means nobody has answered yet; an empty string is an answer.
std::optional<std::string> FoundPaths::answer(std::uint32_t number) const {
    std::lock_guard lock(mutex_);
    if (number >= answers_.size()) return std::nullopt;
    return answers_[number];
}

void FoundPaths::keep_answer(std::uint32_t number, const std::string& host_path) {
    std::lock_guard lock(mutex_);
    if (answers_.size() <= number) answers_.resize(static_cast<std::size_t>(number) + 1);
    if (!answers_[number]) answers_[number] = host_path;
}

PreprocessedDigest digest_preprocessed(const preprocessor::IncludeList& includes,
                                       const preprocessor::MacroDefinitionList& definitions,
                                       FoundPaths* found_paths) {
    // Without found_paths the digest has neither found_numbers nor include blocks, and CapturedRun
    // then looks up every path and adds every include one by one.
    PreprocessedDigest digest = DigestWalk(includes, definitions).take();
    if (found_paths == nullptr) return digest;
    digest.found_numbers = found_paths->numbers(includes, digest.found_records);
    // An include is known by its line and the path it found.
    make_digest_blocks(digest.includes, digest.found_records.size(), digest.include_blocks,
                       [&digest](const PreprocessedDigest::Include& i) {
                           const std::uint32_t found = i.found == PreprocessedDigest::NOT_FOUND
                                                           ? PreprocessedDigest::NOT_FOUND
                                                           : digest.found_numbers[i.found];
                           return static_cast<std::uint64_t>(static_cast<std::uint32_t>(i.line)) << 32 | found;
                       });
    return digest;
}

// One file can have several kept blocks, since other macro settings can bring out other
// directives. A file without directives is neither met nor noted. The caller must add the rows of
// every file not met, because its block is noted here and later sources will skip it.
std::vector<bool> CapturedRun::blocks_met(const PreprocessedDigest::Blocks& blocks, const std::vector<PathId>& ids,
                                          std::vector<std::vector<KeptBlock>>& kept) {
    std::vector<bool> met(ids.size(), false);
    // A digest made without blocks has a different size here, so nothing counts as met and nothing
    // is noted.
    if (blocks.of_file.size() != ids.size()) return met;
    std::vector<std::size_t> fresh;
    for (std::size_t n = 0; n < ids.size(); ++n) {
        const PreprocessedDigest::Block& b = blocks.of_file[n];
        if (b.count == 0) continue;
        if (kept.size() <= ids[n]) kept.resize(static_cast<std::size_t>(ids[n]) + 1);
        const auto first = blocks.items.begin() + b.first;
        for (const KeptBlock& k : kept[ids[n]])
            if (k.hash == b.hash && std::equal(k.items.begin(), k.items.end(), first, first + b.count)) {
                met[n] = true;
                break;
            }
        if (!met[n]) fresh.push_back(n);
    }
    // Noted once the source's own blocks were looked at: two numbers of one
    // file are both kept.
    for (std::size_t n : fresh) {
        const PreprocessedDigest::Block& b = blocks.of_file[n];
        const auto first = blocks.items.begin() + b.first;
        kept[ids[n]].push_back({b.hash, std::vector<std::uint64_t>(first, first + b.count)});
    }
    return met;
}

// With the run's numbers, a path named by an earlier source costs one look into a vector instead
// of hashing the path. The fallback by path serves digests made without FoundPaths.
PathId CapturedRun::found_id(platform::InputFolders& folders, const preprocessor::IncludeList& includes,
                             const PreprocessedDigest& digest, std::size_t n) {
    const std::string& path = includes[digest.found_records[n]].found_path;
    if (digest.found_numbers.empty()) return found_path_id(folders, path);
    const std::uint32_t number = digest.found_numbers[n];
    if (found_ids_by_number_.size() <= number) found_ids_by_number_.resize(static_cast<std::size_t>(number) + 1, NO_PATH);
    PathId& id = found_ids_by_number_[number];
    if (id == NO_PATH) id = found_path_id(folders, path);
    return id;
}

void CapturedRun::keep_preprocessed(platform::InputFolders& folders, const preprocessor::IncludeList& includes,
                                    const preprocessor::MacroDefinitionList& definitions,
                                    const PreprocessedDigest* digest) {
    if (!active_ || sources_.empty()) return;
    PreprocessedDigest made;
    if (digest == nullptr) digest = &(made = digest_preprocessed(includes, definitions));
    CapturedSource& source = sources_.back();
    // Counts from 1, so the 0 that fills new entries of read_by_source_ means no source yet.
    // Comparing with this number saves clearing the table for each source.
    const auto source_number = static_cast<std::uint32_t>(sources_.size());
    auto first_read = [&](PathId id) {
        if (read_by_source_.size() <= id) read_by_source_.resize(static_cast<std::size_t>(id) + 1, 0);
        return std::exchange(read_by_source_[id], source_number) != source_number;
    };
    // Marks the source itself as read, so that a source included by itself is not listed twice.
    for (PathId id : source.files_read) first_read(id);
    // ids turns the digest's file numbers into run ids: 0 is the source, the rest follow
    // found_records. Two numbers may give the same id, so first_read decides what enters
    // files_read.
    std::vector<PathId> ids{source.file};
    for (std::size_t n = 1; n < digest->found_records.size(); ++n) {
        const PathId found = found_id(folders, includes, *digest, n);
        ids.push_back(found);
        if (first_read(found)) source.files_read.push_back(found);
    }
    // A block of a file met before: each of its directives has its row.
    const std::vector<bool> includes_met = blocks_met(digest->include_blocks, ids, kept_include_blocks_);
    // Blocks must be looked up before the rows are added. Rows of a block not met may still be
    // there in part; add_include drops those.
    for (const PreprocessedDigest::Include& i : digest->includes)
        if (!includes_met[i.holder])
            add_include(ids[i.holder], i.line, includes[i.record].file_name,
                        i.found == PreprocessedDigest::NOT_FOUND ? NO_PATH : ids[i.found]);
    const std::vector<bool> macros_met = blocks_met(digest->macro_blocks, ids, kept_macro_blocks_);
    for (const PreprocessedDigest::Macro& m : digest->macros)
        if (!macros_met[m.holder]) add_macro(definitions.name(definitions[m.definition]), ids[m.holder], m.line);
}

}  // namespace quorix::index
