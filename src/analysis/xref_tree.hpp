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

#include <cstdint>
#include <functional>
#include <initializer_list>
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

// The lines of one name in one file, ascending.  Most names stand on one or
// two lines of a file, so up to two are held in place and more on the heap,
// in an array grown by doubling (or made to measure by assign): a run over
// a large tree holds millions of these, and their size is most of the
// tree's memory.
class XrefLines {
public:
    XrefLines() = default;
    XrefLines(std::initializer_list<XrefLine> lines) { assign(lines.begin(), lines.size()); }
    XrefLines(const XrefLines& other) { assign(other.begin(), other.size()); }
    XrefLines(XrefLines&& other) noexcept { take(other); }
    XrefLines& operator=(const XrefLines& other) {
        if (this != &other) {
            release();
            assign(other.begin(), other.size());
        }
        return *this;
    }
    XrefLines& operator=(XrefLines&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~XrefLines() { release(); }

    // Replaces the lines with count lines from first, held to measure.
    void assign(const XrefLine* first, std::size_t count);
    void push_back(XrefLine line);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    XrefLine* begin() { return data(); }
    XrefLine* end() { return data() + size_; }
    const XrefLine* begin() const { return data(); }
    const XrefLine* end() const { return data() + size_; }
    XrefLine& back() { return data()[size_ - 1]; }
    const XrefLine& back() const { return data()[size_ - 1]; }
    const XrefLine& operator[](std::size_t i) const { return data()[i]; }

private:
    static constexpr std::uint32_t IN_PLACE = 2;
    bool on_heap() const { return capacity_ > IN_PLACE; }
    XrefLine* data() { return on_heap() ? heap_ : in_place_; }
    const XrefLine* data() const { return on_heap() ? heap_ : in_place_; }
    void release();
    void take(XrefLines& other) noexcept;

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = IN_PLACE;
    union {
        XrefLine in_place_[IN_PLACE];
        XrefLine* heap_;
    };
};

// The uses of a name in one processing of one source file.  The file is
// the driver's per-file copy of the name and is compared by identity, so a
// file given twice on the command line gives two entries.
struct XrefFile {
    const std::string* file;
    XrefLines lines;  // ascending; the newest at the back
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
