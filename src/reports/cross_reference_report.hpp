// The cross-reference of all given files (-x): combined_name + ".XRF",
// written after the last source file from the run-wide tree.
#pragma once

#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"

namespace quorix::reports {

// The fatal text when the report cannot be created.

// Writes the run-wide report when -x is set and releases the tree; does
// nothing otherwise.
void write_cross_reference_report(const RunContext& ctx, analysis::XrefTree& tree);

}  // namespace quorix::reports
