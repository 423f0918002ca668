#include "driver/prepared_source.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "listings/conditional_listing.hpp"
#include "listings/include_tree.hpp"
#include "listings/nesting_listing.hpp"
#include "platform/file_times.hpp"
#include "platform/paths.hpp"
#include "preprocessor/preprocessor.hpp"
#include "reports/function_cross_reference.hpp"
#include "site/site_capture.hpp"

namespace quorix::driver {

namespace {

using results::SourceResults;

// From this size on the steps that read the work file run side by side.
constexpr std::size_t SIDE_BY_SIDE_BYTES = 512 * 1024;
// From this size of the source on the conditional listing, which reads the
// source alone, runs beside the preprocessing.  A thread of its own is worth
// its start only for a large source: the sources of a run of many small
// ones keep every processor busy as they are.
constexpr std::int64_t LISTING_BESIDE_BYTES = 256 * 1024;

bool lists_beside(const SourceToPrepare& source) {
    const std::optional<platform::FileStamp> stamp =
        platform::file_stamp(platform::host_path(platform::listed_file_path(source.folder, source.name)));
    return stamp && stamp->size >= LISTING_BESIDE_BYTES;
}

// Runs step and tells whether it ran to its end.
bool ran_to_end(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

void list_conditionals(const RunContext& ctx, const SourceToPrepare& source, SourceResults& r) {
    const std::string path = platform::listed_file_path(source.folder, source.name);
    // A source the run itself writes may read otherwise in its turn.
    if (is_run_written_name(path)) return;
    r.conditional_listing.made = ran_to_end([&] {
        listings::write_conditional_listing(ctx, path, r.conditional_listing.files, source.output_base,
                                            source.keep_conditionals ? &r.conditionals : nullptr);
    });
}

// The work file's bytes as made, or null.
const std::string* work_bytes(const SourceResults& r) {
    for (const platform::CapturedOutputFiles::File& file : r.preprocessed.files.files())
        if (file.is_private) return &file.bytes;
    return nullptr;
}

void preprocess(const RunContext& ctx, const SharedInputs& inputs, const SourceToPrepare& source,
                SourceResults& r) {
    r.preprocessed.made = ran_to_end([&] {
        preprocessor::Preprocessor preprocessor(ctx);
        read_through_run(preprocessor, inputs);
        preprocessor.set_output_files(r.preprocessed.files);
        const bool site = !ctx.extended.html_path.empty();
        if (site) preprocessor.keep_skipped_lines();
        preprocessor.preprocess_file(source.folder, source.name, source.work_path, source.output_base,
                                     source.settings);
        r.includes = preprocessor.take_include_list();
        r.macro_definitions = preprocessor.take_macro_definitions();
        r.macro_facts = preprocessor.take_macro_facts();
        r.clock_read = preprocessor.clock_read();
        if (const std::string* work = work_bytes(r); site && work != nullptr)
            site::make_source_lines(ctx, *work, preprocessor.take_skipped_lines(), source.output_base, r.site_lines);
    });
}

// The #if groups the function metrics are counted with ahead: the
// listing's, or without it the source's own.  When they cannot be known
// ahead (the listing was not made, the source is a file the run writes)
// the walk waits for the source's turn.
struct MetricsGroups {
    bool ahead = true;
    const ConditionalGroups* groups = nullptr;  // none without the metrics
    ConditionalGroups read;
};

void find_metrics_groups(const RunContext& ctx, const SourceToPrepare& source, const SourceResults& r,
                         MetricsGroups& m) {
    if (!ctx.extended.wants_metrics() || !ctx.options.output(FUNCTION_OUTPUTS)) return;
    if (ctx.options.output(OUT_CONDITIONALS)) {
        m.ahead = r.conditional_listing.made;
        m.groups = &r.conditionals;
        return;
    }
    const std::string path = platform::listed_file_path(source.folder, source.name);
    m.ahead = !is_run_written_name(path) && ran_to_end([&] { m.read = listings::read_conditional_groups(path); });
    m.groups = &m.read;
}

// The steps that read the work file, each from a file of its own.
std::vector<std::function<void()>> work_file_steps(const RunContext& ctx, const SourceToPrepare& source,
                                                   const std::string& work, SourceResults& r,
                                                   const MetricsGroups& metrics,
                                                   std::optional<std::string>& xfunc_comment,
                                                   std::optional<std::string>& xref_comment) {
    const results::WorkFileSteps steps = results::work_file_steps(ctx.options);
    std::vector<std::function<void()>> run;
    if (steps.nesting)
        run.push_back([&] {
            r.nesting.made = ran_to_end([&] {
                auto in = platform::InputFile::viewing(work);
                listings::write_nesting_listing(ctx, *in, r.nesting.files, source.output_base);
            });
        });
    if (steps.functions && metrics.ahead)
        run.push_back([&] {
            if (!ran_to_end([&] {
                    results::find_functions_in(ctx, *platform::InputFile::viewing(work), r, metrics.groups);
                }))
                r.functions_found = false;
        });
    if (steps.function_xref)
        run.push_back([&] {
            r.function_xref.made = ran_to_end([&] {
                results::CommentWatch watch(ctx);
                auto in = platform::InputFile::viewing(work);
                reports::write_function_cross_reference(ctx, watch.scanner(), *in, r.function_xref.files,
                                                        source.output_base, r.macro_facts);
                xfunc_comment = watch.last_comment();
            });
        });
    if (steps.xref)
        run.push_back([&] {
            if (!ran_to_end([&] { xref_comment = results::find_xref_in(ctx, *platform::InputFile::viewing(work), r); }))
                r.xref_found = false;
        });
    return run;
}

// Runs the steps, side by side when there is much to read.
void run_steps(const std::vector<std::function<void()>>& steps, bool side_by_side) {
    std::vector<std::jthread> threads;
    std::size_t i = 0;
    if (side_by_side) {
        for (; i + 1 < steps.size(); ++i) {
            try {
                threads.emplace_back(steps[i]);
            } catch (const std::system_error&) {
                break;  // no thread to be had: the rest run here
            }
        }
    }
    for (; i < steps.size(); ++i) steps[i]();
}

void analyse_work_file(const RunContext& ctx, const SourceToPrepare& source, SourceResults& r) {
    const std::string* work = work_bytes(r);
    if (work == nullptr) return;
    if (ctx.writes(OUT_INCLUDE_TREE))
        r.include_tree.made = ran_to_end([&] {
            listings::write_include_tree(ctx, r.include_tree.files, source.output_base, source.shown, r.includes);
        });
    MetricsGroups metrics;
    find_metrics_groups(ctx, source, r, metrics);
    std::optional<std::string> xfunc_comment;
    std::optional<std::string> xref_comment;
    run_steps(work_file_steps(ctx, source, *work, r, metrics, xfunc_comment, xref_comment),
              work->size() >= SIDE_BY_SIDE_BYTES);
    // The pending comment after the file: the last comment line of the
    // last pass that read one, -x after -X.
    r.trailing_comment = xref_comment ? xref_comment : xfunc_comment;
}

}  // namespace

void list_conditionals_again(const RunContext& ctx, const SourceToPrepare& source, SourceResults& r) {
    r.conditional_listing = {};
    r.conditionals.clear();
    list_conditionals(ctx, source, r);
}

void list_includes_again(const RunContext& ctx, const SourceToPrepare& source, SourceResults& r) {
    r.include_tree = {};
    if (!ctx.writes(OUT_INCLUDE_TREE)) return;
    r.include_tree.made = ran_to_end([&] {
        listings::write_include_tree(ctx, r.include_tree.files, source.output_base, source.shown, r.includes);
    });
}

SourceResults prepare_source(const RunContext& ctx, const SharedInputs& inputs, const SourceToPrepare& source) {
    SourceResults r;
    r.shown = source.shown;
    // Without an output made from the work file, the source's turn does not
    // preprocess it.
    if (!ctx.options.output(WORK_FILE_OUTPUTS)) {
        if (ctx.options.output(OUT_CONDITIONALS)) list_conditionals(ctx, source, r);
        return r;
    }
    // The conditional listing reads the source alone: it runs beside the
    // preprocessing when the source is large.
    std::vector<std::function<void()>> first;
    const bool listing = ctx.options.output(OUT_CONDITIONALS);
    if (listing) first.push_back([&] { list_conditionals(ctx, source, r); });
    first.push_back([&] { preprocess(ctx, inputs, source, r); });
    run_steps(first, listing && lists_beside(source));
    // A fatal error, a refused lookup, no memory: the source's turn
    // preprocesses it again and meets the same end, if any, for real.
    if (r.preprocessed.made) analyse_work_file(ctx, source, r);
    return r;
}

}  // namespace quorix::driver
