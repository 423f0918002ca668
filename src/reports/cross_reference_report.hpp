// The cross-reference of all given files (-x): combined_name + ".XRF",
// written after the last source file from the run-wide tree.
#pragma once

#include <memory>

#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"
#include "reports/xref_writer.hpp"

namespace quorix::reports {

// Writes the run-wide report when -x is set and releases the tree; does
// nothing otherwise.  Its rows are made now unless begun ahead (by
// begin_cross_reference_rows, from the same tree, unchanged since).
void write_cross_reference_report(const RunContext& ctx, analysis::XrefTree& tree);
void write_cross_reference_report(const RunContext& ctx, analysis::XrefTree& tree,
                                  std::unique_ptr<XrefRowsAhead> rows);
// The same, leaving the tree as it is, for outputs written after the
// report that read it too; the caller releases it.
void write_cross_reference_report_keeping_tree(const RunContext& ctx, const analysis::XrefTree& tree,
                                               std::unique_ptr<XrefRowsAhead> rows);

// The rows of the report, begun now: the names put in order, then the
// first rows made on threads beside what the run does until the report is
// written.  Reads the tree only.
std::unique_ptr<XrefRowsAhead> begin_cross_reference_rows(const RunContext& ctx, const analysis::XrefTree& tree);

}  // namespace quorix::reports
