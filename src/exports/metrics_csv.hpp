// --metrics=FILE: the figures of every function definition as CSV (RFC
// 4180: a header row, one record per definition in definition order, CRLF
// line ends, fields with a comma, a quote or a line end quoted).  The
// columns are those of docs/metrics.md; names and files are UTF-8.
#pragma once

#include <string>

#include "common/run_context.hpp"
#include "metrics/function_metrics.hpp"

namespace quorix::exports {

// The CSV text of the records.
std::string metrics_csv(const metrics::MetricsList& run);

// Writes it to --metrics's file when that is given.
void write_metrics_csv(const RunContext& ctx, const metrics::MetricsList& run);

}  // namespace quorix::exports
