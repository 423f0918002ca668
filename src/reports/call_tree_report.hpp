// The call tree report, combined_name + ".TRE": for every function
// definition of the run (or, with -f, every listed function) the tree of
// the calls made from it, down to tree_depth levels, with recursion and
// subtrees already shown under the same root marked instead of expanded.
#pragma once

#include <vector>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"

namespace quorix::reports {

// Writes the report when -t is on; does nothing otherwise.
void write_call_tree(const RunContext& ctx, const analysis::FunctionTable& table);

// Every record of the table in place order: by file name (bytes taken
// unsigned), then by line; records of one place keep their run order, so
// a definition comes before the calls of its own body.
std::vector<const analysis::FunctionRecord*> sort_by_place(const analysis::FunctionTable& table);

}  // namespace quorix::reports
