// Insertion into the cross-reference tree.
#include "analysis/xref_tree.hpp"

#include <algorithm>

namespace quorix::analysis {

void XrefLines::assign(const XrefLine* first, std::size_t count) {
    release();
    if (count > IN_PLACE) {
        heap_ = new XrefLine[count];
        capacity_ = static_cast<std::uint32_t>(count);
    }
    std::copy(first, first + count, data());
    size_ = static_cast<std::uint32_t>(count);
}

void XrefLines::push_back(XrefLine line) {
    if (size_ == capacity_) {
        const std::uint32_t capacity = capacity_ * 2;
        XrefLine* grown = new XrefLine[capacity];
        std::copy(begin(), end(), grown);
        if (on_heap()) delete[] heap_;
        heap_ = grown;
        capacity_ = capacity;
    }
    data()[size_++] = line;
}

void XrefLines::release() {
    if (on_heap()) delete[] heap_;
    size_ = 0;
    capacity_ = IN_PLACE;
}

void XrefLines::take(XrefLines& other) noexcept {
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.on_heap())
        heap_ = other.heap_;
    else
        std::copy(other.in_place_, other.in_place_ + other.size_, in_place_);
    other.size_ = 0;
    other.capacity_ = IN_PLACE;
}

XrefNode& XrefTree::node_for(std::string_view name) {
    if (auto found = index_.find(name); found != index_.end()) return *found->second;
    auto it = nodes_.emplace(std::string(name), XrefNode{}).first;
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
    XrefLines& lines = node.files.back().lines;
    if (lines.back().line != line_counter) lines.push_back(XrefLine{line_counter});
}

}  // namespace quorix::analysis
