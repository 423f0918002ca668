// The call-site report, combined_name + ".USE": for every called function
// its definition place and, file by file, the lines that call it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"

namespace quorix::reports {

// The calls of a table in the report's order, as indices into its records.
struct CallOrder {
    std::vector<std::uint32_t> records;
};

// The order of the table's calls: by callee name (then, with --modern, the
// run-wide function before those local to a file), call file (bytes taken
// unsigned), then call line; equal keys keep run order.  Reads the table
// only, so it may be made beside the writing of other reports.
CallOrder order_calls(const analysis::FunctionTable& table);

// Writes the report when -u is on; does nothing otherwise.  Its rows are
// made now unless given (made by call_site_rows from the table).
void write_call_site_report(const RunContext& ctx, const analysis::FunctionTable& table);
void write_call_site_report(const RunContext& ctx, const analysis::FunctionTable& table,
                            std::optional<std::string> rows);

// What the report holds below its heading: the groups of the calls in the
// order order_calls gives, or the line telling there are no functions.
// Reads the table only, so it may be made beside the writing of other
// reports.
std::string call_site_rows(const RunContext& ctx, const analysis::FunctionTable& table);

// The call records, sorted by callee name, then call file (bytes taken
// unsigned), then call line; equal keys keep run order.
std::vector<const analysis::FunctionRecord*> collect_calls(const analysis::FunctionTable& table);

}  // namespace quorix::reports
