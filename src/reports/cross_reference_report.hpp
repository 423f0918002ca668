// The cross-reference of all given files (-x): combined_name + ".XRF",
// written after the last source file from the run-wide tree.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"

namespace quorix::reports {

// The fatal text when the report cannot be created.

// Writes the run-wide report when -x is set and releases the tree; does
// nothing otherwise.  The names' order (tree.names_in_order()) is made now
// unless given.
void write_cross_reference_report(const RunContext& ctx, analysis::XrefTree& tree);
void write_cross_reference_report(const RunContext& ctx, analysis::XrefTree& tree,
                                  std::optional<std::vector<std::uint32_t>> order);

}  // namespace quorix::reports
