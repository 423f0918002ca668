// Writing cross-reference tables: one row group per identifier in name
// order, each file entry a row (with the file column in the run-wide
// report) and its line numbers, references_per_line to a row, continuation
// rows bringing the next number under the first.  Writing releases what it
// has written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The rows of the run-wide tree in ascending name order, begun before
// their report is written: made from construction on, chunk by chunk on
// threads (one chunk after the other on none, or with threads at most 1),
// at most a few chunks ahead of the writing.  The tree is only read, and
// must stay unchanged until write returns.
class XrefRowsAhead {
public:
    // order is the tree's names_in_order().
    XrefRowsAhead(const analysis::XrefTree& tree, std::vector<std::uint32_t> order, const XrefLayout& layout,
                  unsigned threads);
    ~XrefRowsAhead();
    XrefRowsAhead(const XrefRowsAhead&) = delete;
    XrefRowsAhead& operator=(const XrefRowsAhead&) = delete;

    // Writes every row to out, in order; once only.
    void write(platform::OutputFile& out);

private:
    struct Chunks;
    std::unique_ptr<Chunks> chunks_;
};

// Writes the run-wide tree in ascending name order, each name's files
// oldest first, and empties it.  With threads above 1 the rows are made on
// that many threads beside the writing.  order is the tree's
// names_in_order(), made now unless given.  The second form writes rows
// begun ahead from the same tree.
void write_xref_tree(platform::OutputFile& out, analysis::XrefTree& tree, const XrefLayout& layout,
                     unsigned threads = 1);
void write_xref_tree(platform::OutputFile& out, analysis::XrefTree& tree, const XrefLayout& layout,
                     unsigned threads, const std::vector<std::uint32_t>& order);
void write_xref_tree(platform::OutputFile& out, analysis::XrefTree& tree, XrefRowsAhead& rows);

// Writes the names of one function in ascending name order, without a
// file column, and empties them.
void write_function_xref(platform::OutputFile& out, analysis::FileXref& names, const XrefLayout& layout);

}  // namespace quorix::reports
