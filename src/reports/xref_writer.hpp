// Writing cross-reference tables: one row group per identifier in name
// order, each file entry a row (with the file column in the run-wide
// report) and its line numbers, references_per_line to a row, continuation
// rows bringing the next number under the first.  Writing releases what it
// has written.
#pragma once

#include <cstdint>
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

// Writes the run-wide tree in ascending name order, each name's files
// oldest first, and empties it.  With threads above 1 the rows are made on
// that many threads beside the writing.  order is the tree's
// names_in_order(), made now unless given.
void write_xref_tree(platform::OutputFile& out, analysis::XrefTree& tree, const XrefLayout& layout,
                     unsigned threads = 1);
void write_xref_tree(platform::OutputFile& out, analysis::XrefTree& tree, const XrefLayout& layout,
                     unsigned threads, const std::vector<std::uint32_t>& order);

// Writes the names of one function in ascending name order, without a
// file column, and empties them.
void write_function_xref(platform::OutputFile& out, analysis::FileXref& names, const XrefLayout& layout);

}  // namespace quorix::reports
