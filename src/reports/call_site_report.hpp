// The call-site report, combined_name + ".USE": for every called function
// its definition place and, file by file, the lines that call it.
#pragma once

#include <vector>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"

namespace quorix::reports {

// Writes the report when -u is on; does nothing otherwise.
void write_call_site_report(const RunContext& ctx, const analysis::FunctionTable& table);

// The call records, sorted by callee name, then call file (bytes taken
// unsigned), then call line; equal keys keep run order.
std::vector<const analysis::FunctionRecord*> collect_calls(const analysis::FunctionTable& table);

}  // namespace quorix::reports
