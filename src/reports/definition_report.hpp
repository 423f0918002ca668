// The definition and prototype report, combined_name + ".DEF": one row per
// function definition of the run with its prototype place, its definition
// place and its name, noting 宣言なし when it has no prototype of its own.
#pragma once

#include <vector>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"

namespace quorix::reports {

// Writes the report when -d is on; does nothing otherwise.
void write_definition_report(const RunContext& ctx, const analysis::FunctionTable& table);

// The definition records, sorted by their entry's prototype file (bytes
// taken unsigned), then prototype line; equal keys keep run order.
std::vector<const analysis::FunctionRecord*> collect_definitions(const analysis::FunctionTable& table);

}  // namespace quorix::reports
