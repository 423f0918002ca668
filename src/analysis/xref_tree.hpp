// The cross-reference tree: every identifier recorded, with the files it is
// used in and the lines it stands on in each.  One tree collects all files
// of a run (-x); the per-function cross-reference (-X) fills a tree of its
// own for each function.
//
// Names are ordered byte by byte, unsigned, a prefix before the names it
// begins.  The nodes are kept in a balanced ordered map rather than a plain
// search tree: names that first occur in ascending order would otherwise
// make a chain as long as the number of names, and inserting, writing and
// releasing it would cost time and stack in proportion to that length.  The
// order in which the reports come out is the same either way.  A hash
// index of the names finds a name's node without walking the map.
//
// A name's file entries and a file entry's lines are kept oldest first, the
// newest at the back: insertion looks only at the newest, and the reports
// write them in the order kept, that is files in the order of their first
// use and lines ascending.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorix::analysis {

// One line on which a name stands.
struct XrefLine {
    int line;
};

// The uses of a name in one processing of one source file.  The file is
// the driver's per-file copy of the name and is compared by identity, so a
// file given twice on the command line gives two entries.
struct XrefFile {
    const std::string* file;
    std::vector<XrefLine> lines;  // ascending; the newest at the back
};

// The uses of one name.
struct XrefNode {
    std::vector<XrefFile> files;  // in the order of first use; the newest at the back
};

class XrefTree {
public:
    // Unsigned byte order, as std::string compares.
    using Nodes = std::map<std::string, XrefNode, std::less<>>;

    bool empty() const { return nodes_.empty(); }
    // Every node in name order, for the outputs that read the tree without
    // releasing it (written before the .XRF report takes the nodes out).
    const Nodes& nodes() const { return nodes_; }
    std::size_t size() const { return nodes_.size(); }

    // The node of name, made empty when the name is new.
    XrefNode& node_for(std::string_view name);

    // Takes the node with the lowest name out of the tree (which must not
    // be empty); the caller owns it from then on.
    Nodes::node_type take_first() {
        index_.erase(nodes_.begin()->first);
        return nodes_.extract(nodes_.begin());
    }

    void clear() {
        index_.clear();
        nodes_.clear();
    }

private:
    Nodes nodes_;
    // The node of each name in nodes_, keyed by the map's own copy of it.
    std::unordered_map<std::string_view, XrefNode*> index_;
};

// Records identifier as used in current_xref_file on line_counter.  A new
// file entry is added when the name's newest entry is of another file, a
// new line when the newest line differs; a name standing several times on
// one line is recorded once.
void insert_identifier(XrefTree& tree, std::string_view identifier, const std::string* current_xref_file,
                       int line_counter);

}  // namespace quorix::analysis
