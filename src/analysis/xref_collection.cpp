// The work file is read with the scanner's cross-reference scan, which
// counts the line feed it starts from, so the first line is line 1, and
// keeps the letters of numbers and the text of comment lines out.  Names
// followed by a parenthesis are stored as they stand, without a call mark.
#include "analysis/xref_collection.hpp"

#include "analysis/work_file.hpp"

namespace quorix::analysis {

FileXref find_cross_references(Scanner& scanner, platform::InputFile& in) {
    scanner.line_counter = 0;
    scanner.note_line_start();
    FileXref file;
    while (scanner.next_identifier(in) > 0)
        if (!scanner.is_keyword()) file.add(scanner.identifier_buffer, scanner.line_counter);
    return file;
}

void add_cross_references(XrefTree& tree, FileXref& file, const std::string& file_name) {
    tree.add_file(file, file_name);
    file = FileXref{};
}

void collect_cross_references(const RunContext& ctx, Scanner& scanner, XrefTree& tree,
                              const std::string& file_name, const std::string& work_path) {
    auto in = open_work_file(ctx, work_path);
    FileXref file = find_cross_references(scanner, *in);
    add_cross_references(tree, file, file_name);
}

}  // namespace quorix::analysis
