// The results of each source kept in the project index (--db) for the
// next run: when the database holds the results of an earlier run made
// with the same settings, a source whose bytes, whose every file read and
// whose every lookup of a file are as they were then is not preprocessed
// or scanned again; its stored results (results/results_codec.hpp) are
// taken back in place of what a worker would make, and enter its turn as
// made ahead.  So every file the run writes has the bytes it would have
// had, by construction.
//
// What tells that a source would come out the same:
// - the run's settings that shape any source's results (settings_text
//   below, the configuration file's bytes among them) are those the
//   results were stored with: otherwise nothing is taken back;
// - the source is the same: its name as shown, its path and its own
//   settings make its key;
// - every lookup its preprocessing made (each name tried in each folder
//   of the search, found or not, and each header an include guard let it
//   pass over) finds the same file, or again none: a header put in an
//   earlier folder of the search, or taken away, shows here;
// - every file it read has the same bytes: the same size and time tell
//   so for a file not written in the last moments before they were kept,
//   otherwise its SHA-256 does.
// Lookups and files are shared by most sources (the headers every source
// reads): each is kept once in the database, and checked once a run,
// whichever source asks first.
// A source whose steps were not all made ahead (a step failed, a lookup
// was left to its turn) is not stored, nor is one that failed in its turn
// (--keep-going): it is redone next time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_set>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/run_context.hpp"
#include "index/source_capture.hpp"
#include "index/sqlite_db.hpp"
#include "platform/file_times.hpp"
#include "platform/input_folders.hpp"
#include "platform/written_files.hpp"
#include "results/results_codec.hpp"
#include "results/source_results.hpp"

namespace quorix::index {

// What a source of this run leaves to store, handed from its worker to its
// turn.
struct SourceRecord {
    std::string key;
    bool reused = false;  // taken back from the database
    // Its results as stored; empty when they are not to be stored.
    std::string results;
    // Each lookup: the path asked for, then the host path of the file read
    // (empty: none was); and the list as stored (StoredResults::
    // stored_lookups), encoded by the worker with the results.
    std::vector<std::string> lookups;
    std::string stored_lookups;
    // The lists of #define directives its results keep apart: by key, as
    // made for it; the keys of those it names (once kept).
    std::unordered_map<std::string, std::string> parts;
    std::vector<std::string> part_keys;
};

// The statements that make the tables of the stored results.
std::string stored_table_statements();

// The key of a part kept apart (results::SharedParts): the first half of
// the SHA-256 of its bytes.
std::string part_key(std::string_view bytes);

// The number a lookup is kept by: a 63-bit digest of the path asked and
// the path found, above zero, the same in every run.
std::int64_t lookup_number(std::string_view asked, std::string_view found);

// The key of a source: its name as shown, its host path and its settings.
std::string source_key(const std::string& shown, const std::string& host_path, const std::string& settings);

// The run-wide settings that shape the results of every source, as one
// text: two runs with the same text make the same results from the same
// files.
std::string results_settings(const RunContext& ctx);

// Whether every step the run asks of the source was made ahead, so that
// its results are whole and may be stored.
bool made_whole(const RunContext& ctx, const results::SourceResults& r);

class StoredResults {
public:
    // Before the first source, on the turn thread: reads what the database
    // at db_path keeps of the earlier run when it was made with settings;
    // nothing otherwise (no file, another version, other settings).  The
    // run stores its sources' results from now on.
    void open(const std::string& db_path, const std::string& settings);
    bool active() const { return active_; }
    // What the run the database records wrote (index/run_record.hpp), and
    // when that was recorded; empty without a record.
    std::vector<platform::WrittenFile> take_previous_outputs() { return std::move(previous_outputs_); }
    std::int64_t previous_recorded_ns() const { return previous_recorded_ns_; }

    // From any thread: the stored results of the source record.key names
    // when they may stand for it now (record is then marked as taken back);
    // nullopt otherwise.
    // With Definitions::Later the #define directives of the value are left
    // undecoded (results::take_back_definitions reads them).
    std::optional<results::SourceResults> reuse(SourceRecord& record, platform::InputFolders& folders,
                                                results::Definitions definitions = results::Definitions::Now);

    // Whether the run needs the #define directives of the sources it takes
    // back: the index writes every source's #define rows again unless its
    // writer keeps those of the sources taken back in place and says so
    // here, before the first source.
    bool taken_back_definitions_needed() const { return taken_back_definitions_needed_; }
    void keep_taken_back_definitions_in_place() { taken_back_definitions_needed_ = false; }

    // On the turn thread, once the source's turn ended well: the record
    // of the source numbered captured_source in the captured run.
    void keep(SourceRecord record, std::size_t captured_source);

    // From any thread: the lookups (pairs as in SourceRecord) of a source
    // to be stored, as stored: the numbers of the pairs (lookup_number),
    // each once, a pair that most sources share kept once for all.  They
    // are noted for the run's record, as those of a source taken back
    // are.  Empty (not to be stored) when two pairs have one number.
    std::string stored_lookups(const std::vector<std::string>& lookups);
    // The lookups of the sources stored or taken back, for the run's
    // record: those that did not find the very path they asked for, once
    // each, in order.
    std::vector<std::pair<std::string, std::string>> inexact_lookups() const;
    // The keys of the sources kept, in order.
    std::vector<std::string> keys() const;
    // Whether each of the run's sources (count of them) was kept with
    // results stored or taken back.
    bool every_source_kept(std::size_t count) const;

    // Whether this run took back the stored results of every source, of
    // the very sources of the run that stored them, in the same order: the
    // run-wide tables are then those that run made, and so are the rows
    // of the index made from them.
    bool same_run() const;

    // Inside the index's transaction, before anything is written: whether
    // another run wrote the database since this one read it.  Then nothing
    // of what it holds now is kept: the stored results are this run's
    // alone, those it took back written again from what it read.
    void look_again(Database& db);

    // Inside the index's transaction, after the meta rows: the stored
    // results as this run leaves them.  Sources no longer in the run lose
    // theirs; those taken back keep their rows.  Each row names the
    // source's row of the index's sources table, whose files read (with
    // the facts of this run) are those its results were made from.
    // With rows_streamed, the rows were written as the run went
    // (index_stream.hpp): only the meta rows are left.
    void write(Database& db, bool rows_streamed = false) const;
    void write_taken_back(Statement& results, Statement& inputs) const;

private:
    // As read; the lookups and results are decoded by the worker that
    // checks them.
    struct Stored {
        std::int64_t run = 0;
        std::string results;
        std::string lookups;
        std::vector<std::uint32_t> files;  // read, in files_
        std::int64_t source = 0;           // its row of the sources table then
    };
    // A file of the index's files table, with the facts the run that
    // wrote it found.
    struct StoredFile {
        std::string path;
        std::int64_t size = -1;
        std::int64_t mtime = -1;
        std::string hash;  // empty: it could not be read then
    };
    // A lookup as the index keeps it once for every source that made it:
    // the path asked, the host path found (empty: none).
    struct Lookup {
        std::int64_t number;
        std::string asked;
        std::string found;
        bool inexact() const;
    };
    struct Kept {
        SourceRecord record;
        std::size_t captured_source;
    };

    void load(Database& db);
    void load_parts(Database& db);
    void write_parts(Database& db) const;
    void write_meta(Database& db) const;
    // The files each source of the index read, by the source's row.
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> load_files(Database& db);
    // Whether each lookup the numbers name finds what it found then; each
    // is asked once a run, whichever source asks first.
    bool lookups_answer_the_same(const std::vector<std::uint64_t>& numbers, platform::InputFolders& folders);
    void load_lookups(Database& db);
    void write_lookups(Database& db, bool kept_there) const;
    // Whether every file has the bytes it had.
    bool files_are_the_same(const std::vector<std::uint32_t>& files);
    // Whether file number n of files_ has the bytes it had: checked once a
    // run, whichever source asks first (a header read by most sources is
    // looked at once).
    bool file_is_the_same(std::uint32_t n);
    std::string sources_list() const;
    bool same_bytes(const StoredFile& file);

    void load_previous_outputs(Database& db);

    bool active_ = false;
    bool taken_back_definitions_needed_ = true;
    std::vector<platform::WrittenFile> previous_outputs_;
    std::int64_t previous_recorded_ns_ = 0;
    bool previous_lookups_known_ = false;  // the record's lookups are in inexact_lookups_
    std::string settings_;
    std::int64_t previous_run_ = 0;
    bool written_since_ = false;  // by another run, since this one read the database
    std::string previous_sources_;  // sources_list() of the run that stored them
    // A time kept at or after this one may have been kept before a write
    // in the same clock tick: it tells nothing.
    std::int64_t trusted_before_ns_ = 0;
    std::int64_t started_ns_ = 0;
    std::unordered_map<std::string, Stored> stored_;  // read-only once open
    // A part kept apart, as read, and whether a source taken back names it.
    struct Part {
        std::string bytes;
        mutable std::atomic<bool> named{false};
    };
    std::unordered_map<std::string, Part> parts_;  // by key, read-only once open but for named
    std::vector<StoredFile> files_;                   // read-only once open
    // By place in files_: unknown, the same or changed (FileState).
    std::unique_ptr<std::atomic<std::uint8_t>[]> file_states_;

    // The lookups the database keeps, their places by number, and what
    // this run found of each (LookupState), by place; read-only once open
    // but for the states.
    std::vector<Lookup> lookups_;
    std::unordered_map<std::int64_t, std::uint32_t> lookup_places_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> lookup_states_;
    // The lookups of the sources stored now that the database does not
    // keep, their places by number.
    mutable std::mutex new_lookups_mutex_;
    std::vector<Lookup> new_lookups_;
    std::unordered_map<std::int64_t, std::uint32_t> new_lookup_places_;

    std::mutex mutex_;
    std::unordered_map<std::string, std::optional<std::string>> hashes_;  // of the files read now, by path
    mutable std::shared_mutex lookups_mutex_;
    std::unordered_set<std::string> inexact_lookups_;  // the path asked, NUL, the path found
    std::vector<Kept> kept_;
    std::unordered_map<std::string, std::string> made_parts_;  // by key, of the sources redone
};

}  // namespace quorix::index
