// The record is three tables of their own: run_record (one row: the key,
// the console bytes, the status and when it was made), run_outputs and
// run_lookups.  Each run empties them and, when it may, fills them again.
#include "index/run_record.hpp"

#include <unordered_set>

#include "index/file_digest.hpp"
#include "index/schema.hpp"
#include "platform/file_times.hpp"

namespace quorix::index {

namespace {

// A time this close to the moment it was taken, or after it, may be shared
// by a later write.
constexpr std::int64_t CLOCK_TICK_NS = 2'000'000'000;

constexpr const char* RECORD_TABLES = R"sql(
CREATE TABLE IF NOT EXISTS run_record(key BLOB NOT NULL, console BLOB NOT NULL, status INTEGER NOT NULL,
                                      recorded INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS run_outputs(id INTEGER PRIMARY KEY, path TEXT NOT NULL, size INTEGER NOT NULL,
                                       mtime INTEGER NOT NULL, hash BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS run_lookups(asked TEXT NOT NULL, found TEXT NOT NULL);
DELETE FROM run_record;
DELETE FROM run_outputs;
DELETE FROM run_lookups;
)sql";

// Whether the file at path has the bytes hash names: its size and time
// tell so when the time is older than trusted_before, else its hash does.
bool same_file(const std::string& path, std::int64_t size, std::int64_t mtime, const std::string& hash,
               std::int64_t trusted_before) {
    const std::optional<platform::FileStamp> stamp = platform::file_stamp(path);
    if (!stamp || stamp->size != size) return false;
    if (stamp->mtime_ns == mtime && mtime < trusted_before) return true;
    const std::optional<FileFacts> facts = file_facts(path);
    return facts && facts->sha256 == hash;
}

bool same_inputs(Database& db, std::int64_t trusted_before) {
    Statement files(db, "SELECT path, size, mtime, hash FROM files");
    while (files.step()) {
        if (files.is_null(3)) return false;
        if (!same_file(files.text(0), files.integer(1), files.integer(2), files.blob(3), trusted_before)) return false;
    }
    return true;
}

bool same_lookups(Database& db, platform::InputFolders& folders) {
    Statement lookups(db, "SELECT asked, found FROM run_lookups");
    while (lookups.step())
        if (folders.resolve(lookups.text(0)).value_or(std::string()) != lookups.text(1)) return false;
    return true;
}

bool same_outputs(Database& db, std::int64_t trusted_before) {
    Statement outputs(db, "SELECT path, size, mtime, hash FROM run_outputs ORDER BY id");
    while (outputs.step())
        if (!same_file(outputs.text(0), outputs.integer(1), outputs.integer(2), outputs.blob(3), trusted_before))
            return false;
    return true;
}

// Every source has its stored results.
bool every_source_stored(Database& db, const std::vector<std::string>& keys) {
    std::unordered_set<std::string> stored;
    Statement rows(db, "SELECT r.key FROM stored_results r JOIN stored_inputs i ON i.key = r.key");
    while (rows.step()) stored.insert(rows.text(0));
    for (const std::string& key : keys)
        if (!stored.contains(key)) return false;
    return true;
}

std::int64_t number_of(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (...) {
        return -1;
    }
}

std::optional<RecordedRun> check_record(Database& db, const std::string& key, const std::vector<std::string>& keys,
                                        platform::InputFolders& folders) {
    if (db.integer("PRAGMA user_version") != SCHEMA_VERSION) return std::nullopt;
    if (db.integer("SELECT count(*) FROM sqlite_schema WHERE name = 'run_record'") == 0) return std::nullopt;
    RecordedRun run;
    std::int64_t recorded = 0;
    {
        Statement row(db, "SELECT key, console, status, recorded FROM run_record");
        if (!row.step() || row.blob(0) != key) return std::nullopt;
        run.console = row.blob(1);
        run.status = static_cast<int>(row.integer(2));
        recorded = row.integer(3);
    }
    Statement started(db, "SELECT value FROM meta WHERE key = 'run_started'");
    if (!started.step()) return std::nullopt;
    const std::int64_t inputs_trusted_before = number_of(started.text(0)) - CLOCK_TICK_NS;
    if (!every_source_stored(db, keys) || !same_inputs(db, inputs_trusted_before) || !same_lookups(db, folders) ||
        !same_outputs(db, recorded - CLOCK_TICK_NS))
        return std::nullopt;
    return run;
}

}  // namespace

void write_run_record(Database& db, const RunRecord* record) {
    db.exec(RECORD_TABLES);
    if (record == nullptr) return;
    Statement row(db, "INSERT INTO run_record(key, console, status, recorded) VALUES(?, ?, ?, ?)");
    row.bind_blob(1, record->key).bind_blob(2, record->console).bind(3, record->status).bind(4, record->recorded_ns).run();
    Statement output(db, "INSERT INTO run_outputs(path, size, mtime, hash) VALUES(?, ?, ?, ?)");
    for (const platform::WrittenFile& f : record->outputs)
        output.bind(1, f.path).bind(2, f.size).bind(3, f.mtime_ns).bind_blob(4, f.sha256).run();
    Statement lookup(db, "INSERT INTO run_lookups(asked, found) VALUES(?, ?)");
    for (const auto& [asked, found] : record->lookups) lookup.bind(1, asked).bind(2, found).run();
}

std::optional<RecordedRun> unchanged_run(const std::string& db_path, const std::string& key,
                                         const std::vector<std::string>& keys, platform::InputFolders& folders) {
    try {
        if (check_database(db_path).state != DatabaseState::Usable) return std::nullopt;
        // Opened to write, though it only reads: closing the last
        // connection takes away the log files a reader leaves beside it.
        Database db(db_path, Database::Existing{});
        // One read transaction: the record as one run left it.
        db.exec("BEGIN");
        std::optional<RecordedRun> run = check_record(db, key, keys, folders);
        db.exec("COMMIT");
        return run;
    } catch (...) {
        return std::nullopt;
    }
}

std::string run_key(const std::string& settings, const std::vector<std::string>& args, const std::string& folder,
                    const std::vector<std::string>& keys) {
    std::string text = settings + '\0' + folder + '\0';
    for (const std::string& a : args) text += a + '\0';
    text += '\0';
    for (const std::string& k : keys) text += k + '\0';
    return sha256(text);
}

}  // namespace quorix::index
