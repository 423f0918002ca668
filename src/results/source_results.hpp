// What one source of a run yields: one value that carries the source's
// results from the step that makes them to the run-wide tables.
//
// A worker makes it from one source alone (driver/prepared_source.hpp):
// the listings' bytes, the work file and check report, the include list,
// the #if groups, the site's lines (--html), and the analysis of the work file (the function walk's
// events, the figures of its definitions when the run asks for them, and
// the identifiers with their lines).  Nothing in it (but what a worker
// makes for the run's own merge and turn, made_for_run) points into
// run-wide state: files are named by value, names are held as text, lines
// as numbers.  So the value may be made on any thread, ahead of the
// source's turn, and kept, stored or reloaded apart from the run that made
// it.
//
// In the source's turn the run writes the files it holds (Steps), in the
// order the steps write them, and then merges the rest into the run-wide
// tables in file order (merge_source_results); afterwards the value is
// released.  A step that was not made, or whose files cannot be written as
// made, is done again in the turn, for real, from the files on disk; the
// turn fills the value's analysis itself when the work file was not made
// ahead.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/function_extraction.hpp"
#include "analysis/function_table.hpp"
#include "analysis/scanner.hpp"
#include "analysis/xref_collection.hpp"
#include "analysis/xref_tree.hpp"
#include "analysis/header_prototypes.hpp"
#include "common/conditional_groups.hpp"
#include "common/macro_facts.hpp"
#include "common/run_context.hpp"
#include "exports/kept_sources.hpp"
#include "index/preprocessed_digest.hpp"
#include "metrics/function_metrics.hpp"
#include "platform/input_folders.hpp"
#include "platform/output_files.hpp"
#include "preprocessor/include_record.hpp"
#include "preprocessor/macro_definition.hpp"
#include "site/site_capture.hpp"

namespace quorix::results {

// The files one step made in memory; made is set once the step ran to its
// end.
struct CapturedStep {
    bool made = false;
    platform::CapturedOutputFiles files;
};

// The #define directives of results taken back, as stored, until they
// are read (results_codec.hpp): the lists kept apart that they name, as
// the run holds them, and the runs of definitions that place them.
struct StoredDefinitions {
    std::vector<const std::string*> parts;
    std::string runs;
};

struct SourceResults {
    // The name the console and the reports show.
    std::string shown;

    // The files of the per-file steps, in the order the turn writes them.
    CapturedStep conditional_listing;  // -m: output_base.MCR
    CapturedStep preprocessed;         // the work file and, with -E, output_base.ERR
    CapturedStep include_tree;         // -I: output_base.ICT
    CapturedStep nesting;              // -n: output_base.NST
    CapturedStep function_xref;        // -X: output_base.XRF

    // The #if groups the conditional listing met (kept for --json and the
    // function metrics only).
    ConditionalGroups conditionals;
    bool conditionals_listed = false;  // the listing was made, ahead or in the turn
    // The #include directives met while preprocessing, in order.
    preprocessor::IncludeList includes;
    // With --db: the #define directives met while preprocessing, in order.
    preprocessor::MacroDefinitionList macro_definitions;
    // --modern: what the preprocessing told of the source's macros, for the
    // function walk and the per-function cross-reference.
    MacroFacts macro_facts;
    bool work_file_made = false;  // the source was preprocessed, ahead or in the turn
    // Its directives expanded __DATE__ or __TIME__: what it made holds the
    // time of its preprocessing, so it is never stored for a later run.
    bool clock_read = false;

    // The analysis of the work file, for the run-wide reports.
    bool functions_found = false;  // for -t, -d, -u
    analysis::FileFunctions functions;
    // With --metrics, --json or --html: the figures of the definitions the
    // walk read, in definition order, but for what needs the run's functions.
    metrics::MetricsList metrics;
    bool xref_found = false;  // for -x
    analysis::FileXref xref;
    // The last comment line the passes after the extraction (-X, then -x)
    // read, if any: it is the pending comment (-c) the next source starts
    // with.
    std::optional<std::string> trailing_comment;
    // With --html: what the site shows of the source besides the tables,
    // made while its work file stood.
    site::SourceLines site_lines;

    // What a worker makes ahead for this run's merge and turn, beside the
    // results: never stored, and left behind with the run that made it.
    struct MadeForRun {
        // Results taken back with their #define directives left for later
        // (results_codec.hpp): those as stored.
        std::shared_ptr<const StoredDefinitions> stored_definitions;
        // --modern: the run's entries of the headers the source included
        // (included_headers), for the merge; they point into the run.
        analysis::HeaderPrototypes::HeaderList header_entries;
        // With --db: the digest of includes and macro_definitions, for the
        // turn.  Both are left out when the turn preprocesses the source
        // again.
        std::optional<index::PreprocessedDigest> preprocessed_digest;
    };
    MadeForRun made_for_run;
};

// A scanner for one pass over a work file whose last comment line is asked
// for afterwards.  It starts with a pending comment longer than any comment
// line leaves there, so that a pass that read none is told apart.
class CommentWatch {
public:
    explicit CommentWatch(const RunContext& ctx);
    analysis::Scanner& scanner() { return scanner_; }
    // The last comment line read, or none.
    std::optional<std::string> last_comment() const;

private:
    analysis::Scanner scanner_;
};

// Which steps read the work file.
struct WorkFileSteps {
    bool nesting = false;
    bool functions = false;
    bool function_xref = false;
    bool xref = false;
};
WorkFileSteps work_file_steps(const RunOptions& options);

// The analysis of a work file into results: the function events (with
// -t, -d or -u) and the identifiers (-x), each step reading the work file
// from its start in a file of its own.  With metrics_groups (the source's
// #if groups) the walk counts the function metrics too.
void find_functions_in(const RunContext& ctx, platform::InputFile& work, SourceResults& results,
                       const ConditionalGroups* metrics_groups = nullptr);
std::optional<std::string> find_xref_in(const RunContext& ctx, platform::InputFile& work, SourceResults& results);

// The headers the source included: their found paths in host form, each
// once, in include order, but those leave_out tells to leave out.
std::vector<std::string> included_headers(const SourceResults& results,
                                          const std::function<bool(std::string_view)>& leave_out = {});

// The run-wide tables the analysis of a source merges into, which no
// step of a source's turn reads: the merge may take them on a thread of
// its own, one source after the other in file order.
struct AnalysisTables {
    analysis::FunctionTable& functions;
    // --modern: the prototypes of the headers read so far; read and filled
    // by the merge only, so one thread at a time.
    analysis::HeaderPrototypes& header_prototypes;
    analysis::XrefTree& xref_tree;
    // The comment (-c) pending at the end of the files merged so far.
    std::string& pending_comment;
    // The figures of every definition merged so far, in definition order.
    metrics::MetricsList& metrics;
    // What the site keeps of each source (nothing without --html).
    site::SiteCapture& site;
};

// The run-wide tables a source's results merge into.
struct RunTables {
    analysis::FunctionTable& functions;
    analysis::HeaderPrototypes& header_prototypes;
    analysis::XrefTree& xref_tree;
    exports::KeptSources& kept_sources;
    platform::InputFolders& input_folders;
    // One copy of each processed file's name, kept to the end of the run;
    // the tables' places point to these copies.
    std::deque<std::string>& file_names;
    std::string& pending_comment;
    metrics::MetricsList& metrics;
    site::SiteCapture& site;

    AnalysisTables analysis() const {
        return AnalysisTables{functions, header_prototypes, xref_tree, pending_comment, metrics, site};
    }
};

// Where the first step of the merge put a source: the run's copy of its
// name (none when it was not preprocessed) and its place among the kept
// sources, counted from 1 (0: none).
struct MergePlace {
    const std::string* file_name = nullptr;
    std::size_t kept_index = 0;
};

// The first step of the merge, in the source's turn: the source joins the
// exports' list (which reads the input folders) and the run's names.
MergePlace keep_source_results(SourceResults& results, const std::string& source_folder,
                               const std::string& found_name, RunTables& tables);

// The second step: the analysis of the source placed at place joins the
// tables, after every earlier source; results is released, unless release
// is false and the caller frees what is left of it (what the tables took
// was moved out).
void merge_analysis(const RunContext& ctx, SourceResults& results, const MergePlace& place,
                    AnalysisTables& tables, bool release = true);

// Both steps at once: merges the results of the source listed as
// found_name in source_folder into the tables, after every earlier source;
// results is released.
void merge_source_results(const RunContext& ctx, SourceResults& results, const std::string& source_folder,
                          const std::string& found_name, RunTables& tables);

}  // namespace quorix::results
