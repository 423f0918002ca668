// Writing the project index (--db) from the merged results of the run: the
// function table, the cross-reference tree, the #if groups the exports
// keep and what CapturedRun kept of each source.  The database is replaced
// as a whole, or brought up to date when it holds the rows of the same
// sources made with the same settings (index_delta.hpp), in one
// transaction (write-ahead log), so a run that ends
// before its commit, whatever ends it, leaves the database as it was, and
// a reader sees the old contents or the new, never a mix.  A new database
// is written whole under a private name and then given its name, so that
// none is there until it is whole.  A second run on the same database
// waits for the first one's transaction.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "analysis/function_table.hpp"
#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"
#include "exports/kept_sources.hpp"
#include "index/index_stream.hpp"
#include "index/run_record.hpp"
#include "index/source_capture.hpp"
#include "index/sqlite_db.hpp"
#include "index/stored_results.hpp"
#include "metrics/function_metrics.hpp"

namespace quorix::index {

// Before the first source: ends the run (fatal error, status 1) when
// --db names a file that is no QUORIX database, one of a newer version or
// one SQLite cannot read.  Nothing is written.
void refuse_unusable_database(const ExtendedOptions& settings);

// The index written, its transaction still open: the run's record (the
// files it wrote, its console) joins it at the very end of the run, in the
// same transaction.  Destroyed without commit(), it leaves the database as
// it was.
class OpenIndex {
public:
    // A database under its name.
    OpenIndex(std::string path, std::unique_ptr<Database> db) : path_(std::move(path)), db_(std::move(db)) {}
    // A new database under the run's private name, given its name at the
    // commit.
    OpenIndex(std::string path, std::unique_ptr<Database> db, std::unique_ptr<PrivateDatabase> name)
        : path_(std::move(path)), db_(std::move(db)), name_(std::move(name)) {}
    // Writes the record (or none), commits and folds the log into the
    // database (a new one is synced and given its name); ends the run with
    // a message naming the file when that fails.
    void commit(const RunRecord* record);

private:
    void place_new();

    std::string path_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<PrivateDatabase> name_;
};

// After the run-wide reports that read the function table, before the
// .XRF report releases the cross-reference tree.  Writes nothing without
// --db (null); ends the run with a message naming the file when the
// database cannot be written, leaving it as it was.  The stored results of
// the sources are written in the same transaction; a new database takes
// what the stream wrote as the run went.
// tree_read, when given, is called once the cross-reference tree is no
// longer read.
std::unique_ptr<OpenIndex> write_index(const RunContext& ctx, const analysis::FunctionTable& table,
                                       const analysis::XrefTree& xref_tree, const exports::KeptSources& kept,
                                       const CapturedRun& captured, const metrics::MetricsList& figures,
                                       StoredResults& stored, IndexStream& stream,
                                       const std::function<void()>& tree_read = {});

// write_index on a thread of its own, beside the run-wide reports, which
// read the same tables and change none of them (in place when no thread is
// to be had).  Made once the figures are whole.  Destroyed, it waits for
// the writer, and the index it made is left as it was.
class IndexBeside {
public:
    IndexBeside(const RunContext& ctx, const analysis::FunctionTable& table, const analysis::XrefTree& xref_tree,
                const exports::KeptSources& kept, const CapturedRun& captured, const metrics::MetricsList& figures,
                StoredResults& stored, IndexStream& stream);
    ~IndexBeside();
    IndexBeside(const IndexBeside&) = delete;
    IndexBeside& operator=(const IndexBeside&) = delete;

    // Returns once the writer no longer reads the cross-reference tree
    // (before the report that releases it).
    void wait_for_tree() const;
    // Returns once the writer is done (before the function table is
    // released).
    void wait() const;
    // The index written, as write_index returns it; the writer's fault
    // ends the run here.
    std::unique_ptr<OpenIndex> take();

private:
    std::unique_ptr<OpenIndex> made_;
    std::shared_future<void> tree_read_;
    std::shared_future<void> done_;
};

}  // namespace quorix::index
