// The definition and prototype report, combined_name + ".DEF": one row per
// function definition of the run with its prototype place, its definition
// place and its name, noting 宣言なし when it has no prototype of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"

namespace quorix::reports {

// Writes the report when -d is on; does nothing otherwise.  Its rows are
// made now unless given (made by definition_rows from the table).
void write_definition_report(const RunContext& ctx, const analysis::FunctionTable& table);
void write_definition_report(const RunContext& ctx, const analysis::FunctionTable& table,
                             std::optional<std::string> rows);

// What the report holds below its heading: a row per definition, or the
// line telling there are none.  Reads the table only, so it may be made
// beside the writing of other reports.
std::string definition_rows(const RunContext& ctx, const analysis::FunctionTable& table);

// The definition records, sorted by their entry's prototype file (bytes
// taken unsigned), then prototype line; equal keys keep run order.
std::vector<const analysis::FunctionRecord*> collect_definitions(const analysis::FunctionTable& table);

}  // namespace quorix::reports
