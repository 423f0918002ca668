// Heading: the banner, the title and the rule line; then every identifier
// of the tree with a row per file entry: file column, name column (the name
// on the first row only) and six line numbers to a row.
#include "reports/cross_reference_report.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "platform/output_file.hpp"
#include "platform/processors.hpp"
#include "reports/report_file.hpp"
#include "reports/xref_writer.hpp"

namespace quorix::reports {

namespace {

// The threads the rows are made on: as many as the run's jobs, at most a
// few (the writing of the one file is the limit), one with --jobs=1.
unsigned formatting_threads(const ExtendedOptions& x) {
    constexpr unsigned MOST = 6;
    const unsigned jobs = x.jobs != 0 ? x.jobs : platform::available_processors();
    return std::min(jobs, MOST);
}

XrefLayout run_wide_layout(const RunContext& ctx) {
    return XrefLayout{ALL_FILES_REFERENCES_PER_LINE, ctx.options.mode(MODE_RIGHT_ALIGN)};
}

}  // namespace

void write_cross_reference_report(const RunContext& ctx, analysis::XrefTree& tree) {
    write_cross_reference_report(ctx, tree, nullptr);
}

std::unique_ptr<XrefRowsAhead> begin_cross_reference_rows(const RunContext& ctx, const analysis::XrefTree& tree) {
    return std::make_unique<XrefRowsAhead>(tree, tree.names_in_order(), run_wide_layout(ctx),
                                           formatting_threads(ctx.extended));
}

void write_cross_reference_report(const RunContext& ctx, analysis::XrefTree& tree,
                                  std::unique_ptr<XrefRowsAhead> rows) {
    if (!ctx.writes(OUT_XREF)) return;
    write_cross_reference_report_keeping_tree(ctx, tree, std::move(rows));
    tree.clear();
}

void write_cross_reference_report_keeping_tree(const RunContext& ctx, const analysis::XrefTree& tree,
                                               std::unique_ptr<XrefRowsAhead> rows) {
    if (!ctx.writes(OUT_XREF)) return;
    ctx.console.write(ctx.text(MSG_PROGRESS_ALL_XREF));

    auto out = create_report(ctx, ctx.options.combined_name + ".XRF", TXT_XRF_OPEN_FAILURE);
    out->write(ctx.text(TXT_REPORT_BANNER));
    out->write(ctx.text(MSG_TITLE_XREF));
    out->print("%s\n", RULE_LINE);
    if (rows == nullptr) rows = begin_cross_reference_rows(ctx, tree);
    rows->write(*out);
    close_report(*out, TXT_XRF_OPEN_FAILURE, ctx.options.combined_name + ".XRF");
}

}  // namespace quorix::reports
