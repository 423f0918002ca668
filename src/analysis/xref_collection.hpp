// The run-wide cross-reference collection (-x): every identifier of a work
// file that is not a keyword goes into the run's tree with its line.
//
// In two steps: find_cross_references reads one work file alone (on any
// thread) and keeps each name once with its lines; add_cross_references
// puts them into the run's tree in the file's turn.  The tree orders its
// names itself, so the order in which a file's names are added does not
// show in any output; each name of the file gets one file entry, as a scan
// that inserted every occurrence would have made.
#pragma once

#include <string>

#include "analysis/scanner.hpp"
#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"
#include "platform/input_file.hpp"

namespace quorix::analysis {

// Reads the work file in from its start with scanner, which is left as the
// scan leaves it.
FileXref find_cross_references(Scanner& scanner, platform::InputFile& in);

// Adds the file's names to the tree and releases them.  file_name is the
// driver's copy of the source file's name, kept to the end of the run: the
// tree's file entries point to it.
void add_cross_references(XrefTree& tree, FileXref& file, const std::string& file_name);

// Both steps over the work file at work_path.
void collect_cross_references(const RunContext& ctx, Scanner& scanner, XrefTree& tree,
                              const std::string& file_name, const std::string& work_path);

}  // namespace quorix::analysis
