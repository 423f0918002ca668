// --html: the static site of a run, written from its merged results after
// the run-wide reports (before the .XRF report, which releases the
// cross-reference tree).  The site opens from disk with no server and no
// network: every page, style sheet, script and drawing is a file inside
// the folder.  Pages are written on several threads; each page depends on
// the merged results alone, so the files are the same for every --jobs.
#pragma once

#include "analysis/function_table.hpp"
#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"
#include "exports/kept_sources.hpp"
#include "metrics/function_metrics.hpp"
#include "site/site_capture.hpp"

namespace quorix::site {

void write_site(const RunContext& ctx, const analysis::FunctionTable& table, const analysis::XrefTree& xref_tree,
                const exports::KeptSources& kept, const SiteCapture& capture, const metrics::MetricsList& metrics);

}  // namespace quorix::site
