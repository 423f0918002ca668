// The record is four tables of its own: run_record (one row: the key, the
// console bytes, the status and when it was made), run_outputs,
// run_folders and run_lookups.  Each run makes them again and, when it
// may, fills them.
#include "index/run_record.hpp"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "index/file_digest.hpp"
#include "index/schema.hpp"
#include "platform/file_times.hpp"
#include "platform/paths.hpp"
#include "platform/processors.hpp"

namespace quorix::index {

namespace {

// A time this close to the moment it was taken, or after it, may be shared
// by a later write.
constexpr std::int64_t CLOCK_TICK_NS = 2'000'000'000;

// Outputs to hash are shared by at most this many threads.
constexpr std::size_t MAX_HASH_THREADS = 8;

constexpr const char* RECORD_TABLES = R"sql(
DROP TABLE IF EXISTS run_record;
DROP TABLE IF EXISTS run_outputs;
DROP TABLE IF EXISTS run_folders;
DROP TABLE IF EXISTS run_lookups;
CREATE TABLE run_record(key BLOB NOT NULL, console BLOB NOT NULL, status INTEGER NOT NULL, recorded INTEGER NOT NULL);
CREATE TABLE run_outputs(id INTEGER PRIMARY KEY, path TEXT NOT NULL, size INTEGER NOT NULL, mtime INTEGER NOT NULL,
                         hash BLOB NOT NULL);
CREATE TABLE run_folders(id INTEGER PRIMARY KEY, path TEXT NOT NULL, mtime INTEGER NOT NULL);
CREATE TABLE run_lookups(asked TEXT NOT NULL, found TEXT NOT NULL, folder INTEGER);
)sql";
// The folder a lookup asked in: the host path before its last '/', with
// it; "" for the current folder.
std::string folder_asked_in(const std::string& asked) {
    const std::string host = platform::host_path(asked);
    const std::size_t slash = host.rfind('/');
    return slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
}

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

// The folders whose entries are as they were: the same time, and one more
// than two seconds older than trusted_before, so that no change in the
// same clock tick hides behind it.
std::unordered_set<std::int64_t> unchanged_folders(Database& db, std::int64_t trusted_before) {
    std::unordered_set<std::int64_t> unchanged;
    Statement rows(db, "SELECT id, path, mtime FROM run_folders");
    while (rows.step()) {
        const std::int64_t mtime = rows.integer(2);
        if (mtime < trusted_before && platform::folder_time(rows.text(1)) == mtime) unchanged.insert(rows.integer(0));
    }
    return unchanged;
}

// A lookup that found nothing still finds nothing when the deepest folder
// of its path that was there then has the entries it had: the levels above
// are that folder's own path, and its entries alone decide the next one.
// Every other lookup is asked again.
bool same_lookups(Database& db, platform::InputFolders& folders, std::int64_t trusted_before) {
    const std::unordered_set<std::int64_t> unchanged = unchanged_folders(db, trusted_before);
    Statement lookups(db, "SELECT asked, found, folder FROM run_lookups");
    while (lookups.step()) {
        const std::string found = lookups.text(1);
        if (found.empty() && !lookups.is_null(2) && unchanged.contains(lookups.integer(2))) continue;
        if (folders.resolve(lookups.text(0)).value_or(std::string()) != found) return false;
    }
    return true;
}

struct Output {
    std::string path;
    std::string hash;
};

// Whether each file has its hash, hashed side by side.
bool same_hashes(const std::vector<Output>& files) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> same{true};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size() && same; i = next++) {
            const std::optional<FileFacts> facts = file_facts(files[i].path);
            if (!facts || facts->sha256 != files[i].hash) same = false;
        }
    };
    const std::size_t threads = std::min<std::size_t>({MAX_HASH_THREADS, platform::available_processors(),
                                                       (files.size() + 7) / 8});
    std::vector<std::jthread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads: the work is shared by those there are.
    }
    work();
    helpers.clear();
    return same;
}

// Every output as written: by size and time when it is older than
// trusted_before, else by its hash.
bool same_outputs(Database& db, std::int64_t trusted_before) {
    std::vector<Output> to_hash;
    Statement outputs(db, "SELECT path, size, mtime, hash FROM run_outputs");
    while (outputs.step()) {
        const std::string path = outputs.text(0);
        const std::optional<platform::FileStamp> stamp = platform::file_stamp(path);
        if (!stamp || stamp->size != outputs.integer(1)) return false;
        const std::int64_t mtime = outputs.integer(2);
        if (stamp->mtime_ns != mtime || mtime >= trusted_before) to_hash.push_back(Output{path, outputs.blob(3)});
    }
    return same_hashes(to_hash);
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
    if (!every_source_stored(db, keys) || !same_inputs(db, inputs_trusted_before) ||
        !same_lookups(db, folders, inputs_trusted_before) ||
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
    // The folders that lookups found nothing in, with their times now.
    Statement folder(db, "INSERT INTO run_folders(id, path, mtime) VALUES(?, ?, ?)");
    std::unordered_map<std::string, std::optional<std::int64_t>> folder_ids;
    auto folder_of = [&](const std::string& asked) -> std::optional<std::int64_t> {
        std::string path = folder_asked_in(asked);
        auto [it, added] = folder_ids.try_emplace(path);
        if (!added) return it->second;
        // A folder that is not there was looked for in the one above it.
        std::optional<std::int64_t> mtime = platform::folder_time(path);
        while (!mtime && !path.empty()) {
            path = folder_asked_in(path.substr(0, path.size() - 1));
            mtime = platform::folder_time(path);
        }
        if (!mtime) return std::nullopt;
        const auto id = static_cast<std::int64_t>(folder_ids.size());
        folder.bind(1, id).bind(2, path).bind(3, *mtime).run();
        return it->second = id;
    };
    Statement lookup(db, "INSERT INTO run_lookups(asked, found, folder) VALUES(?, ?, ?)");
    for (const auto& [asked, found] : record->lookups) {
        const std::optional<std::int64_t> in = found.empty() ? folder_of(asked) : std::nullopt;
        lookup.bind(1, asked).bind(2, found).bind(3, in).run();
    }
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
