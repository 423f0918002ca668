// The comment watch, the analysis of a work file into a source's results,
// and the merge of those results into the run-wide tables: first what reads
// the input folders (in the source's turn), then the analysis, which may
// follow on a thread of its own as long as the sources keep their order.
#include "results/source_results.hpp"

#include <iterator>
#include <span>
#include <string_view>
#include <unordered_set>

#include "common/limits.hpp"
#include "metrics/body_counter.hpp"
#include "platform/paths.hpp"

namespace quorix::results {

namespace {

// --modern: the headers the source included, for the prototypes they
// declare.
analysis::SourceHeaders source_headers(const RunContext& ctx, const SourceResults& results,
                                      analysis::HeaderPrototypes& prototypes) {
    analysis::SourceHeaders headers;
    if (!ctx.extended.modern) return headers;
    headers.prototypes = &prototypes;
    if (!results.made_for_run.header_entries.empty())
        headers.entries = &results.made_for_run.header_entries;
    else
        headers.paths = included_headers(results);
    return headers;
}

// Longer than the comment text a comment line leaves (at most
// COMMENT_BUFFER_SIZE - 1 characters), so no comment line leaves it.
std::string unread_comment_mark() { return std::string(COMMENT_BUFFER_SIZE, '#'); }

}  // namespace

std::vector<std::string> included_headers(const SourceResults& results,
                                          const std::function<bool(std::string_view)>& leave_out) {
    std::vector<std::string> paths;
    // A header included again (most are, many times) comes after its first
    // inclusion, which answers for it: each is listed once.
    std::unordered_set<std::string_view> listed;
    for (const preprocessor::IncludeRecord& r : results.includes)
        if (!r.found_path.empty() && listed.insert(r.found_path).second && !(leave_out && leave_out(r.found_path)))
            paths.push_back(platform::host_path(r.found_path));
    return paths;
}

CommentWatch::CommentWatch(const RunContext& ctx) : scanner_(ctx) { scanner_.pending_comment = unread_comment_mark(); }

std::optional<std::string> CommentWatch::last_comment() const {
    if (scanner_.pending_comment.size() >= static_cast<std::size_t>(COMMENT_BUFFER_SIZE)) return std::nullopt;
    return scanner_.pending_comment;
}

WorkFileSteps work_file_steps(const RunOptions& o) {
    return WorkFileSteps{o.output(OUT_NESTING), o.output(FUNCTION_OUTPUTS), o.output(OUT_FUNCTION_XREF),
                         o.output(OUT_XREF)};
}

void find_functions_in(const RunContext& ctx, platform::InputFile& work, SourceResults& results,
                       const ConditionalGroups* metrics_groups) {
    results.metrics.clear();
    if (metrics_groups == nullptr) {
        results.functions = analysis::find_functions(ctx, work, results.macro_facts);
    } else {
        metrics::BodyCounter counter(results.shown, metrics_groups, results.metrics);
        results.functions = analysis::find_functions(ctx, work, results.macro_facts, &counter);
    }
    results.functions_found = true;
}

std::optional<std::string> find_xref_in(const RunContext& ctx, platform::InputFile& work, SourceResults& results) {
    CommentWatch watch(ctx);
    results.xref = analysis::find_cross_references(watch.scanner(), work);
    results.xref_found = true;
    return watch.last_comment();
}

MergePlace keep_source_results(SourceResults& results, const std::string& source_folder,
                               const std::string& found_name, RunTables& tables) {
    // The exports' list of sources, in file order.
    tables.kept_sources.keep_source(tables.input_folders, source_folder, found_name, results.shown,
                                    results.work_file_made ? &results.includes : nullptr,
                                    results.conditionals_listed ? &results.conditionals : nullptr);
    MergePlace place;
    if (!results.work_file_made) return place;
    // Every place of this file in the tables points to this copy; with
    // --modern it is also the scope of the file's local functions.
    tables.file_names.push_back(results.shown);
    place.file_name = &tables.file_names.back();
    place.kept_index = tables.kept_sources.sources().size();
    return place;
}

void merge_analysis(const RunContext& ctx, SourceResults& results, const MergePlace& place,
                    AnalysisTables& tables, bool release) {
    if (place.file_name != nullptr) {
        const std::string& file_name = *place.file_name;
        // What crosses from file to file: the table's functions of the
        // earlier files (a name known there is a call wherever it stands;
        // a prototype seen earlier waits for its definition here; an entry
        // made earlier keeps its place in the order entries were made) and
        // the comment pending at the end of the previous file (-c), which
        // the first prototype, definition or call of this file may take.
        // With --modern, also whether a function defined here has a
        // prototype of its own (in this file or an earlier one) or takes
        // the one its headers declare, from the run's cache of the headers'
        // prototypes, which only the merge reads and fills.
        // The figures join the run's in file order; the replay gives them
        // what needs the functions of the earlier files.
        if (results.functions_found) {
            const std::size_t before = tables.metrics.size();
            tables.metrics.insert(tables.metrics.end(), std::make_move_iterator(results.metrics.begin()),
                                  std::make_move_iterator(results.metrics.end()));
            analysis::add_functions(ctx, tables.functions, results.functions, file_name, tables.pending_comment,
                                    source_headers(ctx, results, tables.header_prototypes),
                                    std::span(tables.metrics).subspan(before));
        }
        // The passes after the extraction read comment lines too; the last
        // one read is what the next file starts with.
        if (results.trailing_comment) tables.pending_comment = *results.trailing_comment;
        // Each name gets one file entry of this file, after those of the
        // earlier files: files in the order of their first use.
        if (results.xref_found) analysis::add_cross_references(tables.xref_tree, results.xref, file_name);
        // The site's entry of the source, beside the exports' one kept first.
        if (place.kept_index != 0) tables.site.keep(&file_name, place.kept_index - 1, std::move(results.site_lines));
    }
    if (release) results = SourceResults{};
}

void merge_source_results(const RunContext& ctx, SourceResults& results, const std::string& source_folder,
                          const std::string& found_name, RunTables& tables) {
    const MergePlace place = keep_source_results(results, source_folder, found_name, tables);
    AnalysisTables analysis = tables.analysis();
    merge_analysis(ctx, results, place, analysis);
}

}  // namespace quorix::results
