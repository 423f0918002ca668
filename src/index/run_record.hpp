// What a run with --db leaves in the project index besides its results:
// the files it wrote (path, size, time, SHA-256 of the bytes written), its
// console bytes and exit status, and the lookups of its sources that did
// not find the very path they asked for.  A later run with the same
// settings over the same sources, in the same order, that finds every file
// read and every output as they were, need do nothing: it gives the
// recorded console bytes and status, and writes nothing, not even the
// index.  The record is written in the run's one transaction with the rest,
// and only by a run whose every source was stored and whose every write the
// record could follow; any other run leaves none.
//
// The check reads the record in one read transaction and looks at each
// file with a stat call: a file read by the run is the same when its size
// and time are (for a time more than two seconds older than the start of
// the run that read it), else when its SHA-256 is; an output is the same
// when its size and time are (for a time more than two seconds older than
// the moment the record was made), else when its SHA-256 is (the outputs
// to hash are hashed side by side); a missing output is never the same.  A
// lookup that found its own path stands as long as that file does; one
// that found nothing stands while the deepest folder of its path that was
// there has the time it had (more than two seconds older than the start
// of the run); each other one is asked again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "index/sqlite_db.hpp"
#include "platform/input_folders.hpp"
#include "platform/written_files.hpp"

namespace quorix::index {

struct RunRecord {
    // What must be the same for the record to stand: the run's settings,
    // arguments and folder, and the keys of its sources in order.
    std::string key;
    std::vector<platform::WrittenFile> outputs;
    std::string console;
    int status = 0;
    std::int64_t recorded_ns = 0;
    // Each lookup that did not find the path it asked for: (asked, found or
    // empty), once each.
    std::vector<std::pair<std::string, std::string>> lookups;
};

// Inside the index's transaction: the record of this run, or none.
void write_run_record(Database& db, const RunRecord* record);

struct RecordedRun {
    std::string console;
    int status = 0;
};

// The console and status of the run recorded in the database at db_path,
// when the record stands for a run now with key over the sources keys;
// nullopt otherwise (no record, another key, any file changed).  Never
// throws; changes nothing.
std::optional<RecordedRun> unchanged_run(const std::string& db_path, const std::string& key,
                                         const std::vector<std::string>& keys, platform::InputFolders& folders);

// The key of a run: its settings text, its arguments, its folder and the
// keys of its sources, in order.
std::string run_key(const std::string& settings, const std::vector<std::string>& args, const std::string& folder,
                    const std::vector<std::string>& keys);

}  // namespace quorix::index
