// Running the sources of a run on every processor, with the very bytes of a
// run that takes them one after the other.
//
// The walk over the arguments finds the sources in their order, as always,
// and hands each to add.  With one job the source is processed then and
// there: the run of old.  With more, it is preprocessed ahead on a worker
// (prepared_source.hpp), at most twice as many sources ahead as there are
// jobs, and processed in its turn, strictly in the order found: the
// progress lines, the conditional listing, the work file and check report
// written from what the worker made, the include tree, the nesting listing,
// the function table, the cross-reference tree and the comment carried from
// file to file all happen exactly as in the run of old.  A source whose
// steps ended in a fatal error, or whose files cannot be written as made,
// is processed again in its turn, for real: the run then ends (or
// goes on) exactly where and as the run of old does, and the sources after
// a failing one leave nothing.
//
// The turn takes the source into the run's lists (the exports' sources, the
// copy of its name) and hands the rest of its analysis to the merge thread
// (merge_thread.hpp), which takes it into the function table, the
// cross-reference tree, the figures and the pending comment in the same
// order while the later turns write their files: no step of a turn reads
// those tables.  A source whose merge reads a file the run writes (with
// --modern, an included header named as a report) is merged in its turn,
// after every earlier one, before any later turn writes.
//
// A source read ahead must see its input as it will stand in its turn.  The
// run itself changes only its report folders (the output folder and the
// folders made in it for sources shown with a folder) and its work file.  So
// a worker refuses (and leaves to the source's turn) any lookup of a name
// the run writes (a report's extension, the work file's name), and does not
// keep a report folder's listing that it reads first (whose other names read
// the same at any time): the run's memory keeps it from the first reading in
// some source's turn, as the run of old did.  And the walk, before it first
// reads a report folder, lets every source found so far take its turn, as
// the run of old would have before it got there.
//
// With --db the run stores each source's results as its worker made them,
// and takes back those of an earlier run that still stand (see
// index/stored_results.hpp): a worker then decodes them in place of
// preparing the source, and the turn uses them as made ahead.  Of those,
// the listings stored as their hashes (the conditional listing, the
// include tree) that stand on disk as the run before wrote them are left
// there, neither made again nor hashed nor written; the others are made
// again ahead.  So even one job prepares on a worker of its own under --db.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "driver/merge_thread.hpp"
#include "driver/ordered_pipeline.hpp"
#include "driver/prepared_source.hpp"
#include "driver/run_driver.hpp"
#include "driver/run_state.hpp"
#include "index/stored_results.hpp"
#include "platform/input_folders.hpp"

namespace quorix::driver {

// The jobs of a run: --jobs, else one per processor the run may use, at
// most MAX_JOBS.
unsigned run_jobs(const ExtendedOptions& settings);

class ParallelRun final : private platform::InputFolders::Guard {
public:
    explicit ParallelRun(RunState& run);
    ~ParallelRun() override;
    ParallelRun(const ParallelRun&) = delete;
    ParallelRun& operator=(const ParallelRun&) = delete;

    // A source found by the walk: processed now, or prepared ahead and
    // processed in its turn.
    void add(const FoundSource& source);
    // Before the walk reads the folder core_folder (with below, also the
    // folders below it) to find sources.
    void before_walk(std::string_view core_folder, bool below);
    // Every source added is processed, and its analysis merged.
    void drain();

    // The merge of a source's analysis into the run-wide tables, after
    // every earlier one's: on the merge thread where the run has one, else
    // now.
    void merge(MergeThread::Job job);
    // Every merge handed over is done.
    void drain_merges();
    // Releases results once merged: on a thread of their own where the run
    // has one, so that freeing them keeps neither the merge nor the turns
    // waiting, else now.
    void release(std::shared_ptr<results::SourceResults> results);

private:
    struct Item {
        FoundSource source;
        std::string output_base;
    };

    // What a worker hands to the source's turn.
    struct Prepared {
        results::SourceResults results;
        index::SourceRecord record;  // with --db
    };

    void start();
    Prepared prepare(const Item& item);
    void prepare_for_record(results::SourceResults& r) const;
    bool take_back_listings(const SourceToPrepare& source, results::SourceResults& r) const;
    void prepare_to_store(Prepared& p);
    void note_lookups(Prepared& p);
    void read_headers_ahead(results::SourceResults& r);
    void digest_preprocessed(results::SourceResults& r);
    void commit(Item& item, const std::function<Prepared&()>& prepared);
    void note_report_folder(const std::string& output_base);
    bool is_report_folder_within(const std::string& identity, bool below);

    void before_lookup(std::string_view core_path) override;
    bool keeps_listing(const std::string& host_folder) override;

    RunState& run_;
    const std::thread::id turn_thread_;  // the walk's, which processes every source in its turn
    bool started_ = false;

    std::mutex folders_mutex_;
    std::set<std::string> report_folders_;                       // as folder_identity spells them
    std::unordered_set<std::string> seen_report_folders_;  // host folders noted (the walk's only)

    // The release of merged results; before merges_, whose jobs hand it
    // theirs, so that it outlives them.
    std::unique_ptr<MergeThread> releases_;
    // The merges, beside the turns (with more than one job).
    std::unique_ptr<MergeThread> merges_;
    // Last: destroyed first, so that no worker outlives what it reads.
    std::unique_ptr<OrderedPipeline<Item, Prepared>> pipeline_;
};

}  // namespace quorix::driver
