// Writing a cross-reference tree: one row group per identifier in name
// order, each file entry a row (with the file column in the run-wide
// report) and its line numbers, references_per_line to a row, continuation
// rows bringing the next number under the first.  Writing releases what it
// has written; free_xref_tree releases a tree unwritten.
#pragma once

#include <string>
#include <vector>

#include "analysis/xref_tree.hpp"
#include "platform/output_file.hpp"

namespace quorix::reports {

// How rows are laid out.  references_per_line 6 is the run-wide report,
// whose rows carry a file column; any other value is the per-function one.
struct XrefLayout {
    int references_per_line;
    bool right_align;  // -h: name and file columns right-aligned
};

inline constexpr int ALL_FILES_REFERENCES_PER_LINE = 6;
inline constexpr int FUNCTION_REFERENCES_PER_LINE = 8;

// Writes the tree in ascending name order and empties it.
void write_xref_tree(platform::OutputFile& out, analysis::XrefTree& tree, const XrefLayout& layout);

// Writes the rows of one identifier, its file entries oldest first, and
// releases them.
void write_xref_files(platform::OutputFile& out, std::vector<analysis::XrefFile>& files, const std::string& name,
                      const XrefLayout& layout);

// Writes the line numbers of one file entry, ascending, and releases them.
void write_xref_lines(platform::OutputFile& out, analysis::XrefLines& lines, const XrefLayout& layout);

// Empties the tree without writing it.
void free_xref_tree(analysis::XrefTree& tree);

}  // namespace quorix::reports
