// Writing a new project index while the run goes on.  When --db names no
// file yet, the database is made under the run's private name as the run
// starts, and what each source leaves for it (its stored results, the
// files it read, the #include rows it brought) is written on a thread of
// its own as the source's turn ends, in file order, while the workers go
// on.  The run-wide rows follow when the run ends (index_writer.hpp), in
// the same transaction on the same connection, before the file is given
// its name.  Without a thread, or when a file is under the name already,
// nothing is written here and the end writes everything.  A run that ends
// before leaves no file (its private name is removed).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>

#include "index/source_capture.hpp"
#include "index/sqlite_db.hpp"
#include "index/stored_results.hpp"

namespace quorix::index {

// The private name of a new database and the companions SQLite may give
// it, removed when the run did not give it its name: a run ended before
// leaves no file a later run looks at (each run's private name is its own).
class PrivateDatabase {
public:
    explicit PrivateDatabase(std::string path);
    ~PrivateDatabase();
    PrivateDatabase(const PrivateDatabase&) = delete;
    PrivateDatabase& operator=(const PrivateDatabase&) = delete;
    const std::string& path() const { return path_; }

private:
    void remove() const;
    std::string path_;
};

// Opens a new database at path for a run that writes it whole: no log, no
// syncs (the writer syncs it once before it takes its name).
std::unique_ptr<Database> open_new_database(const std::string& path);

// How far the rows of the run came before its end.
struct StreamedRows {
    std::size_t sources = 0;   // the files read of the first sources
    std::size_t includes = 0;  // the first rows of CapturedRun::includes()
};

// The new database as the stream leaves it at the run's end: the tables
// made, the rows streamed, the transaction open.
struct StreamedDatabase {
    std::unique_ptr<PrivateDatabase> name;
    std::unique_ptr<Database> db;
    StreamedRows rows;
};

class IndexStream {
public:
    IndexStream() = default;
    ~IndexStream();
    IndexStream(const IndexStream&) = delete;
    IndexStream& operator=(const IndexStream&) = delete;

    // Before the first source, on the turn thread: starts the stream when
    // db_path names no file and a thread is to be had.
    void open(const std::string& db_path);
    bool active() const { return thread_.joinable(); }

    // After a source's turn, on the turn thread: the rows the captured run
    // has gained, and the source's record when it is kept (its stored
    // results, or none to store).  A source taken back has no stream.
    void add_turn(const CapturedRun& captured, const SourceRecord* record, std::size_t captured_source);

    // At the run's end: the database with every row streamed, or none
    // when there was no stream.  A fault the thread met is thrown here.
    std::optional<StreamedDatabase> finish();

private:
    using Job = std::function<void()>;
    void start(const std::string& db_path);
    void work();
    void post(Job job);
    void stop();
    // On the stream's thread, once a turn's rows are written: every few
    // megabytes the pages written go to the file and are synced, while the
    // workers run, so that the end syncs only what it wrote itself.
    void sync_now_and_then(std::size_t written);

    std::unique_ptr<PrivateDatabase> name_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Statement> results_, inputs_, drop_results_, drop_inputs_, parts_, files_read_, includes_;
    StreamedRows rows_;
    std::unordered_set<std::string> parts_sent_;  // turn thread only
    std::size_t unsynced_ = 0;                    // bytes written since the last sync (the thread's)

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<DatabaseError> fault_;
    std::thread thread_;
};

}  // namespace quorix::index
