// What the run driver keeps for the whole run: the run context, whether a
// file argument has matched, the copies of the processed file names (the
// analysis records point to them), the run-wide analysis results, the
// sources that failed (--keep-going), the
// memory of the input folders, the sources of the file list and the
// compilation database, and the lock of the work folder with the cleanup
// that an interrupt runs.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "analysis/function_table.hpp"
#include "analysis/header_prototypes.hpp"
#include "analysis/xref_tree.hpp"
#include "common/release_beside.hpp"
#include "common/run_context.hpp"
#include "platform/folder_lock.hpp"
#include "platform/input_folders.hpp"
#include "platform/interrupt.hpp"
#include "driver/shared_inputs.hpp"
#include "platform/text_cache.hpp"
#include "platform/written_files.hpp"
#include "preprocessor/guarded_headers.hpp"
#include "exports/kept_sources.hpp"
#include "index/index_stream.hpp"
#include "index/index_writer.hpp"
#include "index/source_capture.hpp"
#include "index/stored_results.hpp"
#include "metrics/function_metrics.hpp"
#include "site/site_capture.hpp"
#include "project/compile_commands.hpp"
#include "results/source_results.hpp"

namespace quorix::driver {

class ParallelRun;
struct FoundSource;

struct RunState {
    explicit RunState(RunContext& context) : ctx(context) {}

    RunContext& ctx;
    bool any_file_found = false;
    bool first_file_argument_seen = false;

    // One copy of each processed file's name, kept to the end of the run;
    // records compare files by the identity of these copies.
    std::deque<std::string> file_names;

    // The run-wide tables every source's results merge into: the comment
    // pending after the last source merged (-c, it carries over from file to
    // file), the functions of every file and the cross-reference tree of
    // every file.
    std::string pending_comment;
    analysis::FunctionTable functions;
    // --modern: the prototypes of the headers read so far.  Only the merge
    // reads it, on the run's own thread, in file order.
    analysis::HeaderPrototypes header_prototypes;
    analysis::XrefTree xref_tree;
    // What the exports keep of each source (nothing without them).
    exports::KeptSources kept_sources;
    // What the project index keeps of each source (nothing without --db).
    index::CapturedRun captured_index;
    // The results of each source stored in the project index, and those an
    // earlier run stored there (nothing without --db).
    index::StoredResults stored_results;
    // A new database written as the run goes (nothing without --db, or
    // when the database is there already).
    index::IndexStream index_stream;
    // What the site keeps of each source besides (nothing without --html).
    site::SiteCapture site_capture;
    // The figures of every definition, in definition order (--metrics,
    // --json and --html).
    metrics::MetricsList metrics;
    // Whether a source's #if groups are kept in its results: for the
    // exports, and for the function metrics, which are counted with them.
    bool keeps_conditionals() const {
        return kept_sources.keeps_conditionals() || ctx.extended.wants_metrics();
    }

    // Each input folder is read once per run; file arguments and the
    // lookups of sources and headers answer from here.
    platform::InputFolders input_folders;
    // Each header is read from disk once per run (but those named as files
    // the run writes, see shared_inputs.hpp), and what a source learns of
    // its include guard holds for the later sources.
    platform::TextCache header_texts;
    preprocessor::GuardedHeaders guarded_headers;
    SharedInputs shared_inputs() { return SharedInputs{input_folders, header_texts, guarded_headers}; }

    // The paths of --files-from and the entries of --compile-commands,
    // read (and checked) once, before the first source is processed.
    bool source_lists_read = false;
    std::vector<std::string> listed_sources;
    std::vector<project::CompileEntry> compile_entries;

    // Held from before the work file is first written to the end of the
    // run, so that runs sharing the work folder take turns.
    platform::FolderLock work_folder_lock;
    // What an interrupt does, when the run has installed it.
    platform::InterruptCleanup* interrupts = nullptr;
    // Where the walk hands every source found (driver/parallel_run.hpp).
    ParallelRun* parallel = nullptr;

    // When set, the walk only lists the sources it finds here, processing
    // none (driver/unchanged_run.hpp).
    std::vector<FoundSource>* survey = nullptr;
    // --db: the index written, committed with the run's record at its end.
    std::unique_ptr<index::OpenIndex> open_index;
    // --db: what the run wrote.
    platform::WrittenFiles written_files;

    // --keep-going: the sources that failed, and the first of them.
    int failed_sources = 0;
    std::string first_failed_source;

    // What the last outputs no longer read, released beside the end of the
    // run; last, so that it is done before the tables it clears go.
    ReleaseBeside release;

    results::RunTables tables() {
        return results::RunTables{functions,     header_prototypes, xref_tree,       kept_sources, input_folders,
                                  file_names,    pending_comment,   metrics,         site_capture};
    }
};

}  // namespace quorix::driver
