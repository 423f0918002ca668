// Insertion into the cross-reference tree.
#include "analysis/xref_tree.hpp"

namespace quorix::analysis {

XrefNode& XrefTree::node_for(std::string_view name) {
    if (auto found = index_.find(name); found != index_.end()) return *found->second;
    auto it = nodes_.emplace(std::string(name), XrefNode{}).first;
    // The key views the map's own string, which stays put as nodes are added; a view of the
    // argument could dangle.
    index_.emplace(it->first, &it->second);
    return it->second;
}

void insert_identifier(XrefTree& tree, std::string_view identifier, const std::string* current_xref_file,
                       int line_counter) {
    XrefNode& node = tree.node_for(identifier);
    if (node.files.empty() || node.files.back().file != current_xref_file) {
        node.files.push_back(XrefFile{current_xref_file, {XrefLine{line_counter}}});
        return;
    }
    std::vector<XrefLine>& lines = node.files.back().lines;
    if (lines.back().line != line_counter) lines.push_back(XrefLine{line_counter});
}

}  // namespace quorix::analysis
