// The stream's thread owns the connection from the start of the run until
// finish() hands it to the end's writer; each turn's rows are copied on the
// turn thread and written on the stream's, so the captured run is read on
// the turn thread only.
#include "index/index_stream.hpp"

#include <system_error>
#include <utility>
#include <vector>

#include "index/schema.hpp"
#include "platform/new_file.hpp"

namespace quorix::index {

PrivateDatabase::PrivateDatabase(std::string path) : path_(std::move(path)) { remove(); }

PrivateDatabase::~PrivateDatabase() { remove(); }

void PrivateDatabase::remove() const {
    for (const char* companion : {"", "-journal", "-wal", "-shm"}) platform::remove_if_present(path_ + companion);
}

std::unique_ptr<Database> open_new_database(const std::string& path) {
    auto db = std::make_unique<Database>(path, false);
    // Pages four times SQLite's default: a fifth less of the writer's time
    // on a kernel's index, the file as large within 2 %.
    db->exec("PRAGMA page_size = 16384");
    db->exec("PRAGMA journal_mode = OFF");
    db->exec("PRAGMA synchronous = OFF");
    db->exec("PRAGMA cache_size = -65536");
    return db;
}

IndexStream::~IndexStream() { stop(); }

void IndexStream::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    results_.reset();
    inputs_.reset();
    drop_results_.reset();
    drop_inputs_.reset();
    parts_.reset();
    files_read_.reset();
    includes_.reset();
}

void IndexStream::open(const std::string& db_path) {
    if (db_path.empty() || check_database(db_path).state != DatabaseState::Missing) return;
    try {
        start(db_path);
    } catch (const DatabaseError&) {
        // The end writes everything, and meets the fault again for real.
        db_.reset();
        name_.reset();
    } catch (const std::system_error&) {
        db_.reset();
        name_.reset();
    }
}

void IndexStream::start(const std::string& db_path) {
    name_ = std::make_unique<PrivateDatabase>(platform::private_sibling_name(db_path));
    db_ = open_new_database(name_->path());
    db_->exec("BEGIN IMMEDIATE");
    db_->exec(table_statements());
    db_->exec(stored_table_statements());
    // As StoredResults::write makes them: a source given twice keeps what
    // its last turn left.
    results_ = std::make_unique<Statement>(*db_, "INSERT OR REPLACE INTO stored_results(key, run, results) VALUES(?, ?, ?)");
    inputs_ = std::make_unique<Statement>(*db_, "INSERT OR REPLACE INTO stored_inputs(key, lookups, source) VALUES(?, ?, ?)");
    drop_results_ = std::make_unique<Statement>(*db_, "DELETE FROM stored_results WHERE key = ?");
    drop_inputs_ = std::make_unique<Statement>(*db_, "DELETE FROM stored_inputs WHERE key = ?");
    parts_ = std::make_unique<Statement>(*db_, "INSERT OR REPLACE INTO stored_parts(key, part) VALUES(?, ?)");
    files_read_ = std::make_unique<Statement>(*db_, "INSERT OR IGNORE INTO files_read(source, file) VALUES(?, ?)");
    includes_ = std::make_unique<Statement>(*db_, "INSERT INTO includes(file, line, name, found) VALUES(?, ?, ?, ?)");
    thread_ = std::thread([this] { work(); });
}

void IndexStream::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        std::optional<DatabaseError> fault;
        try {
            job();
        } catch (const DatabaseError& e) {
            fault = e;
        } catch (...) {
            // No memory for the rows: the database cannot be written.
            fault = DatabaseError("out of memory", SQLITE_NOMEM);
        }
        lock.lock();
        busy_ = false;
        if (fault && !fault_) fault_ = fault;
        if (fault_) jobs_.clear();
        wake_.notify_all();
    }
}

void IndexStream::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (fault_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

namespace {

std::optional<std::int64_t> found_column(PathId id) {
    return id == NO_PATH ? std::nullopt : std::optional<std::int64_t>(static_cast<std::int64_t>(id) + 1);
}

}  // namespace

void IndexStream::add_turn(const CapturedRun& captured, const SourceRecord* record, std::size_t captured_source) {
    if (!active()) return;
    // The files read of the sources whose turns ended, and the #include
    // rows they brought, as their row numbers will be.
    std::vector<std::pair<std::int64_t, std::vector<PathId>>> read;
    for (; rows_.sources < captured.sources().size(); ++rows_.sources)
        read.emplace_back(static_cast<std::int64_t>(rows_.sources) + 1, captured.sources()[rows_.sources].files_read);
    std::vector<CapturedInclude> includes(captured.includes().begin() + static_cast<std::ptrdiff_t>(rows_.includes),
                                          captured.includes().end());
    rows_.includes = captured.includes().size();
    std::vector<std::pair<std::string, std::string>> parts;
    std::optional<SourceRecord> stored;
    if (record != nullptr) {
        for (const auto& [key, part] : record->parts)
            if (parts_sent_.insert(key).second) parts.emplace_back(key, part);
        stored = SourceRecord{record->key, false, record->results, {}, record->stored_lookups, {}, {}};
    }
    const auto row = static_cast<std::int64_t>(captured_source) + 1;
    post([this, read = std::move(read), includes = std::move(includes), parts = std::move(parts),
          stored = std::move(stored), row] {
        for (const auto& [source, files] : read)
            for (PathId f : files) files_read_->bind(1, source).bind(2, static_cast<std::int64_t>(f) + 1).run();
        for (const CapturedInclude& r : includes)
            includes_->bind(1, static_cast<std::int64_t>(r.file) + 1).bind(2, r.line).bind(3, r.name)
                .bind(4, found_column(r.found)).run();
        std::size_t written = 0;
        for (const auto& [key, part] : parts) {
            parts_->bind_blob(1, key).bind_blob(2, part).run();
            written += part.size();
        }
        if (!stored) return sync_now_and_then(written);
        if (stored->results.empty()) {
            // Not to be stored: nor is what an earlier turn of it left.
            drop_results_->bind(1, stored->key).run();
            drop_inputs_->bind(1, stored->key).run();
            return;
        }
        results_->bind(1, stored->key).bind(2, std::int64_t{1}).bind_blob(3, stored->results).run();
        inputs_->bind(1, stored->key).bind_blob(2, stored->stored_lookups).bind(3, row).run();
        sync_now_and_then(written + stored->results.size() + stored->stored_lookups.size());
    });
}

void IndexStream::sync_now_and_then(std::size_t written) {
    constexpr std::size_t SYNC_BYTES = std::size_t{8} << 20;
    unsynced_ += written;
    if (unsynced_ < SYNC_BYTES) return;
    unsynced_ = 0;
    const int flushed = sqlite3_db_cacheflush(db_->handle());
    if (flushed != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(db_->handle()), flushed);
    if (!platform::sync_file(name_->path())) throw DatabaseError("the new database could not be synced", SQLITE_IOERR);
}

std::optional<StreamedDatabase> IndexStream::finish() {
    if (!active()) return std::nullopt;
    std::optional<DatabaseError> fault;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return jobs_.empty() && !busy_; });
        fault = fault_;
    }
    stop();
    if (fault) throw *fault;
    StreamedDatabase out{std::move(name_), std::move(db_), rows_};
    return out;
}

}  // namespace quorix::index
