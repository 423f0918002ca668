// Row layout of the cross-reference reports.  With tab stops every eight
// columns the continuation of the run-wide report (a line feed, six tabs,
// a space) puts the next number at column 49, under the first one after
// the 14-character file column and the 35-character name column; the
// per-function continuation (four tabs, three spaces) puts it at column 35.
#include "reports/xref_writer.hpp"

#include <string>
#include <string_view>

#include "common/format.hpp"
#include "common/names.hpp"

namespace quorix::reports {

using analysis::XrefFile;
using analysis::XrefLine;
using analysis::XrefTree;
using platform::OutputFile;

void write_xref_tree(OutputFile& out, XrefTree& tree, const XrefLayout& layout) {
    // Each node is taken out lowest name first and released once written.
    while (!tree.empty()) {
        XrefTree::Nodes::node_type node = tree.take_first();
        write_xref_files(out, node.mapped().files, node.key(), layout);
    }
}

void write_xref_files(OutputFile& out, std::vector<XrefFile>& files, const std::string& name,
                      const XrefLayout& layout) {
    // The name as the report shows it: the classic width whatever the run kept.
    const std::string shown = cut_name(name);
    bool first = true;
    std::string row;
    for (XrefFile& entry : files) {
        row.clear();
        if (layout.references_per_line == ALL_FILES_REFERENCES_PER_LINE) {
            append_padded(row, *entry.file, 11, layout.right_align);
            row += " : ";
        }
        // The name is written once per identifier; later rows leave the
        // column blank.
        append_padded(row, first ? std::string_view(shown) : std::string_view(" "), 32, layout.right_align);
        row += " : ";
        first = false;
        out.write(row);
        write_xref_lines(out, entry.lines, layout);
        out.write("\n");
    }
    files = {};
}

void write_xref_lines(OutputFile& out, analysis::XrefLines& lines, const XrefLayout& layout) {
    const char* continuation =
        layout.references_per_line == ALL_FILES_REFERENCES_PER_LINE ? "\n\t\t\t\t\t\t " : "\n\t\t\t\t   ";
    int row_count = -1;
    std::string text;
    for (const XrefLine& line : lines) {
        if (++row_count == layout.references_per_line) {
            text += continuation;
            row_count = 0;
        }
        text.push_back(' ');
        append_decimal(text, line.line, 4);
    }
    out.write(text);
    lines = {};
}

void free_xref_tree(XrefTree& tree) { tree.clear(); }

}  // namespace quorix::reports
