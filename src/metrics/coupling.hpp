// Coupling: fan-out, the distinct functions a body calls, settled once its
// calls are known, and fan-in, the one figure that needs every source: how
// many distinct functions call a function.  A function is told apart as the function
// analysis tells it: by its name, and under --modern by its file as well
// when it is that file's own (declared static there).
#pragma once

#include "metrics/function_metrics.hpp"

namespace quorix::metrics {

// Keeps each of m's callees once, sorted, and sets fan_out from them.
void settle_callees(FunctionMetrics& m);

// Sets fan_in on every record of the run from the callees of all records.
// A function that calls itself counts among its own callers.
void complete_fan_in(MetricsList& run);

}  // namespace quorix::metrics
