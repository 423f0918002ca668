// What the project index (--db) keeps of each source as the run goes,
// beyond the run-wide tables the reports read: the source's settings, the
// run's copy of its name (the analysis records point to it), every file it
// read, and the #include directives and #define directives of those files.
// Paths are kept once each, as host paths in their normal form, and an
// include or a definition that several sources meet in one header is kept
// once: it belongs to the file that holds it, not to the sources.  Sources
// come in file order, each in its turn on the main thread.  Nothing is kept
// without --db.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/extended_options.hpp"
#include "index/file_hasher.hpp"
#include "index/preprocessed_digest.hpp"
#include "platform/input_folders.hpp"
#include "preprocessor/include_record.hpp"
#include "preprocessor/macro_definition.hpp"
#include "project/source_settings.hpp"

namespace quorix::index {

// An index into CapturedRun::paths().
using PathId = std::uint32_t;
inline constexpr PathId NO_PATH = 0xFFFFFFFFu;

struct CapturedSource {
    std::string name;      // as the reports show it
    PathId file = NO_PATH;  // the host path it was read from
    std::string settings;   // settings_text of its settings
    const std::string* name_copy = nullptr;  // the run's copy of its name, once made
    std::vector<PathId> files_read;          // the source itself first, then each found include once
};

struct CapturedInclude {
    PathId file;        // the file that holds the #include
    int line;           // its line there (0: a forced include before the source's first line)
    std::string name;   // the name as the include records keep it
    PathId found;       // NO_PATH when it was not found
    bool operator==(const CapturedInclude&) const = default;
};

struct CapturedMacro {
    std::string name;
    PathId file;
    int line;
    bool operator==(const CapturedMacro&) const = default;
};

// The settings of a source as one text, a line per setting in order, so
// that two sources read with the same settings have the same text.
std::string settings_text(const project::SourceSettings& settings);

// The run's numbers of the paths the preprocessor found, given by the
// workers as they digest their sources (in no fixed order, so the numbers
// name paths and nothing else); safe on any thread.
class FoundPaths {
public:
    // The numbers of the found paths of the records, in order.
    std::vector<std::uint32_t> numbers(const preprocessor::IncludeList& includes,
                                       const std::vector<std::uint32_t>& records);

    // The host path the run's lookup of the path numbered number found
    // (empty: none), once a source asked; the run's memory answers a path
    // the same every time, so it is asked once.
    std::optional<std::string> answer(std::uint32_t number) const;
    // Keeps it (the first answer kept stays).
    void keep_answer(std::uint32_t number, const std::string& host_path);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::uint32_t> numbers_;
    std::vector<std::optional<std::string>> answers_;  // by number
};

class CapturedRun {
public:
    void configure(const ExtendedOptions& settings) { active_ = !settings.db_path.empty(); }
    bool active() const { return active_; }

    // A source found by the walk, before its steps.
    void begin_source(platform::InputFolders& folders, const std::string& source_folder, const std::string& found_name,
                      const std::string& shown_name, const project::SourceSettings& settings);
    // The run's copy of the current source's name.
    void note_name_copy(const std::string& copy);
    // The current source's include list and definitions, once preprocessed;
    // digest, when given, is digest_preprocessed of the same two.
    void keep_preprocessed(platform::InputFolders& folders, const preprocessor::IncludeList& includes,
                           const preprocessor::MacroDefinitionList& definitions,
                           const PreprocessedDigest* digest = nullptr);

    // The run's numbers of the found paths, for the digests the workers make.
    FoundPaths& found_paths() { return found_paths_; }

    const std::vector<CapturedSource>& sources() const { return sources_; }
    const std::vector<std::string>& paths() const { return paths_; }
    const std::vector<CapturedInclude>& includes() const { return includes_; }
    const std::vector<CapturedMacro>& macros() const { return macros_; }
    // The size, time and hash of each of paths(), read as the run went.
    std::vector<std::optional<FileFacts>> file_facts() const { return hasher_.facts(); }

private:
    // A file's block of directives, as kept once met.
    struct KeptBlock {
        std::uint64_t hash;
        std::vector<std::uint64_t> items;
    };

    PathId path_id(const std::string& host_path);
    // Which files' blocks an earlier source met already, by the digest's
    // file numbers (none when there are no blocks); the others are noted
    // in kept as met.
    static std::vector<bool> blocks_met(const PreprocessedDigest::Blocks& blocks, const std::vector<PathId>& ids,
                                        std::vector<std::vector<KeptBlock>>& kept);
    PathId found_path_id(platform::InputFolders& folders, const std::string& core_path);
    // The id of the digest's file number n (from 1).
    PathId found_id(platform::InputFolders& folders, const preprocessor::IncludeList& includes,
                    const PreprocessedDigest& digest, std::size_t n);
    void add_include(PathId file, int line, const std::string& name, PathId found);
    void add_macro(std::string_view name, PathId file, int line);

    // A directive is known by its place (and an include by what it found
    // too): the name at one line of one file is always the same.  Each
    // file has a table by line of the first row kept for that line, so
    // the headers every source reads again cost a look at one slot.
    static constexpr std::uint32_t NO_ROW = 0xFFFFFFFFu;
    std::uint32_t& row_slot(std::vector<std::vector<std::uint32_t>>& table, PathId file, int line);
    static std::uint64_t include_key(PathId file, int line, PathId found) {
        return (static_cast<std::uint64_t>(file) << 40) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(line)) << 20) ^
               found;
    }

    bool active_ = false;
    mutable FileHasher hasher_;
    std::vector<CapturedSource> sources_;
    std::vector<std::string> paths_;
    std::unordered_map<std::string, PathId> path_ids_;
    std::unordered_map<std::string, PathId> found_ids_;  // by the core path the preprocessor found
    FoundPaths found_paths_;
    std::vector<PathId> found_ids_by_number_;  // by FoundPaths' number: the path's id, once named
    std::vector<std::uint32_t> read_by_source_;  // by id: the number of the last source that read it, from 1
    std::vector<CapturedInclude> includes_;
    std::vector<std::vector<std::uint32_t>> include_rows_;  // [file][line]: the first include row there
    std::unordered_set<std::uint64_t> other_includes_;       // includes of one place that found another file
    std::vector<CapturedMacro> macros_;
    std::vector<std::vector<std::uint32_t>> macro_rows_;  // [file][line]: the macro row there
    std::vector<std::vector<KeptBlock>> kept_include_blocks_;  // the blocks met, by file
    std::vector<std::vector<KeptBlock>> kept_macro_blocks_;
};

// The digest of a source's include list and definitions, with the run's
// numbers of the paths found when found_paths is given.
PreprocessedDigest digest_preprocessed(const preprocessor::IncludeList& includes,
                                       const preprocessor::MacroDefinitionList& definitions,
                                       FoundPaths* found_paths = nullptr);

}  // namespace quorix::index
