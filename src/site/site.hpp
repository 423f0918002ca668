// --html: the static site of a run, written from its merged results after
// the run-wide reports, the .XRF report included, which keep the
// cross-reference tree for it; its drawings are begun before those reports
// and go on while they are written.  The site opens from disk with no
// server and no network: every page, style sheet, script and drawing is a file inside
// the folder.  Pages are written on several threads; each page depends on
// the merged results alone, so the files are the same for every --jobs.
#pragma once

#include <memory>

#include "analysis/function_table.hpp"
#include "analysis/xref_tree.hpp"
#include "common/release_beside.hpp"
#include "common/run_context.hpp"
#include "exports/kept_sources.hpp"
#include "metrics/function_metrics.hpp"
#include "site/site_capture.hpp"
#include "site/site_drawings.hpp"

namespace quorix::site {

// Writes the site with the drawings begun (SiteDrawings::begin); nothing
// without them.  When it returns every page is written and the site's model
// and the drawings (dot's folder with them) are handed to release, before
// anything the run hands it after.
void write_site(const RunContext& ctx, std::unique_ptr<SiteDrawings> drawings, const analysis::XrefTree& xref_tree,
                const exports::KeptSources& kept, const SiteCapture& capture, const metrics::MetricsList& metrics,
                ReleaseBeside& release);

}  // namespace quorix::site
