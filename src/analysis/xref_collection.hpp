// The run-wide cross-reference collection (-x): every identifier of a work
// file that is not a keyword goes into the run's tree with its line.
#pragma once

#include <string>

#include "analysis/scanner.hpp"
#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"

namespace quorix::analysis {

// Adds the file's identifiers to the run-wide tree.  file_name is the
// driver's copy of the source file's name, kept to the end of the run: the
// tree's file entries point to it.
void collect_cross_references(const RunContext& ctx, Scanner& scanner, XrefTree& tree,
                              const std::string& file_name, const std::string& work_path);

}  // namespace quorix::analysis
