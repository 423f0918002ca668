// The outputs for today's tools, written after the run-wide reports from
// the same results: the callers report (.CLR), the JSON document, the call
// and include graphs and the tags file.  Each is written only when its long
// option is given; a run without them writes nothing more.
#pragma once

#include "analysis/function_table.hpp"
#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"
#include "exports/kept_sources.hpp"
#include "metrics/function_metrics.hpp"

namespace quorix::exports {

// Called after the .USE report and before the .XRF report, which releases
// the cross-reference tree as it writes it unless the site reads it after.
// metrics holds the figures of every definition (empty unless --metrics or
// --json asked for them).
void write_exports(const RunContext& ctx, const analysis::FunctionTable& table, const analysis::XrefTree& xref_tree,
                   const KeptSources& sources, const metrics::MetricsList& metrics);

}  // namespace quorix::exports
