// The work file is read with the scanner's cross-reference scan, which
// counts the line feed it starts from, so the first line is line 1, and
// keeps the letters of numbers and the text of comment lines out.  Names
// followed by a parenthesis are stored as they stand, without a call mark.
#include "analysis/xref_collection.hpp"

#include "analysis/work_file.hpp"

namespace quorix::analysis {

void collect_cross_references(const RunContext& ctx, Scanner& scanner, XrefTree& tree,
                              const std::string& file_name, const std::string& work_path) {
    scanner.line_counter = 0;
    scanner.note_line_start();
    const std::string* current_xref_file = &file_name;

    auto in = open_work_file(ctx, work_path);
    while (scanner.next_identifier(*in) > 0) {
        if (scanner.is_keyword()) continue;
        insert_identifier(tree, scanner.identifier_buffer, current_xref_file, scanner.line_counter);
    }
}

}  // namespace quorix::analysis
