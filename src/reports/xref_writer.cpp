// Row layout of the cross-reference reports.  With tab stops every eight
// columns the continuation of the run-wide report (a line feed, six tabs,
// a space) puts the next number at column 49, under the first one after
// the 14-character file column and the 35-character name column; the
// per-function continuation (four tabs, three spaces) puts it at column 35.
#include "reports/xref_writer.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/format.hpp"
#include "common/names.hpp"

namespace quorix::reports {

using platform::OutputFile;

namespace {

// One row group: the name column (the name on the first row only), the
// file column first in the run-wide report.
void write_row(OutputFile& out, const std::string* file, std::string_view name, std::span<const int> lines,
               const XrefLayout& layout, std::string& row) {
    row.clear();
    if (file != nullptr) {
        append_padded(row, *file, 11, layout.right_align);
        row += " : ";
    }
    // The name as the report shows it: the classic width whatever the run kept.
    if (name.size() < static_cast<size_t>(MAX_NAME_LENGTH))
        append_padded(row, name, 32, layout.right_align);
    else
        append_padded(row, cut_name(name), 32, layout.right_align);
    row += " : ";
    const char* continuation =
        layout.references_per_line == ALL_FILES_REFERENCES_PER_LINE ? "\n\t\t\t\t\t\t " : "\n\t\t\t\t   ";
    int row_count = -1;
    for (int line : lines) {
        if (++row_count == layout.references_per_line) {
            row += continuation;
            row_count = 0;
        }
        row.push_back(' ');
        append_decimal(row, line, 4);
    }
    row.push_back('\n');
    out.write(row);
}

}  // namespace

void write_xref_tree(OutputFile& out, analysis::XrefTree& tree, const XrefLayout& layout) {
    std::string row;
    for (std::uint32_t number : tree.names_in_order()) {
        // Later rows of a name leave its column blank.
        std::string_view name = tree.name(number);
        tree.for_each_place(number, [&](const std::string& file, std::span<const int> lines) {
            write_row(out, &file, name, lines, layout, row);
            name = " ";
        });
    }
    tree.clear();
}

void write_function_xref(OutputFile& out, analysis::FileXref& names, const XrefLayout& layout) {
    std::string row;
    std::vector<int> lines;
    for (std::uint32_t i : names.names_in_order()) {
        names.lines_of(i, lines);
        write_row(out, nullptr, names.name(i), lines, layout, row);
    }
    names.clear();
}

}  // namespace quorix::reports
