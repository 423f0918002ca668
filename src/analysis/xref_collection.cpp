// The work file is read with the scanner's cross-reference scan, which
// counts the line feed it starts from, so the first line is line 1, and
// keeps the letters of numbers and the text of comment lines out.  Names
// followed by a parenthesis are stored as they stand, without a call mark.
#include "analysis/xref_collection.hpp"

#include <unordered_map>

#include "analysis/work_file.hpp"

namespace quorix::analysis {

FileXref find_cross_references(Scanner& scanner, platform::InputFile& in) {
    scanner.line_counter = 0;
    scanner.note_line_start();
    FileXref file;
    std::unordered_map<std::string, std::size_t> index;
    while (scanner.next_identifier(in) > 0) {
        if (scanner.is_keyword()) continue;
        auto [it, added] = index.try_emplace(scanner.identifier_buffer, file.names.size());
        if (added) {
            file.names.push_back(FileXref::Name{scanner.identifier_buffer, {XrefLine{scanner.line_counter}}});
            continue;
        }
        // A name standing several times on one line is recorded once.
        std::vector<XrefLine>& lines = file.names[it->second].lines;
        if (lines.back().line != scanner.line_counter) lines.push_back(XrefLine{scanner.line_counter});
    }
    return file;
}

void add_cross_references(XrefTree& tree, FileXref& file, const std::string& file_name) {
    // The lines are held to measure in the tree.
    for (FileXref::Name& name : file.names)
    {
        XrefFile& entry = tree.node_for(name.name).files.emplace_back(XrefFile{&file_name, {}});
        entry.lines.assign(name.lines.data(), name.lines.size());
        std::vector<XrefLine>().swap(name.lines);
    }
}

void collect_cross_references(const RunContext& ctx, Scanner& scanner, XrefTree& tree,
                              const std::string& file_name, const std::string& work_path) {
    auto in = open_work_file(ctx, work_path);
    FileXref file = find_cross_references(scanner, *in);
    add_cross_references(tree, file, file_name);
}

}  // namespace quorix::analysis
