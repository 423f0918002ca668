// Heading: the banner, the title and the rule line; then every identifier
// of the tree with a row per file entry: file column, name column (the name
// on the first row only) and six line numbers to a row.
#include "reports/cross_reference_report.hpp"

#include <algorithm>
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

}  // namespace

void write_cross_reference_report(const RunContext& ctx, analysis::XrefTree& tree) {
    write_cross_reference_report(ctx, tree, std::nullopt);
}

void write_cross_reference_report(const RunContext& ctx, analysis::XrefTree& tree,
                                  std::optional<std::vector<std::uint32_t>> order) {
    if (!ctx.writes(OUT_XREF)) return;
    ctx.console.write(ctx.text(MSG_PROGRESS_ALL_XREF));

    auto out = create_report(ctx, ctx.options.combined_name + ".XRF", TXT_XRF_OPEN_FAILURE);
    out->write(ctx.text(TXT_REPORT_BANNER));
    out->write(ctx.text(MSG_TITLE_XREF));
    out->print("%s\n", RULE_LINE);
    write_xref_tree(*out, tree, XrefLayout{ALL_FILES_REFERENCES_PER_LINE, ctx.options.mode(MODE_RIGHT_ALIGN)},
                    formatting_threads(ctx.extended), order ? std::move(*order) : tree.names_in_order());
    close_report(*out, TXT_XRF_OPEN_FAILURE, ctx.options.combined_name + ".XRF");
}

}  // namespace quorix::reports
