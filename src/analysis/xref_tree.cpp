// Filling and reading the cross-reference tables.
#include "analysis/xref_tree.hpp"

#include <algorithm>
#include <new>
#include <numeric>

namespace quorix::analysis {

namespace {

// The numbers 0 .. count - 1 ordered by the names name_of gives them.
template <class NameOf>
std::vector<std::uint32_t> ordered_numbers(std::uint32_t count, NameOf name_of) {
    // Sorts numbers instead of the records, so the tables stay put and numbers held elsewhere
    // remain valid. The sort is not stable, which does not show because each name is held once.
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    // std::string_view compares bytes as unsigned, a prefix first.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return name_of(a) < name_of(b); });
    return order;
}

// Refuses 0xFFFFFFFF as well as anything larger, because that value is NONE, the end mark of the
// chains and the empty mark of the index.
std::uint32_t checked_u32(std::size_t value) {
    if (value >= XrefNameIndex::NONE) throw std::bad_alloc();
    return static_cast<std::uint32_t>(value);
}

}  // namespace

void FileXref::add(std::string_view name, int line) {
    const std::uint32_t hash = xref_name_hash(name);
    const std::uint32_t found = index_.find(hash, [&](std::uint32_t i) { return this->name(i) == name; });
    const std::uint32_t use = checked_u32(uses_.size());
    if (found == XrefNameIndex::NONE) {
        const std::uint32_t number = checked_u32(names_.size());
        // The offset is the length of text_ before the append, so this record must be made first.
        names_.push_back(Name{checked_u32(text_.size()), checked_u32(name.size()), hash, use, use, 1});
        text_.append(name);
        index_.add(hash, number);
        uses_.push_back(Use{line, XrefNameIndex::NONE});
        return;
    }
    Name& n = names_[found];
    // Comparing with the newest use alone is enough, because lines arrive in ascending order.
    if (uses_[n.last].line == line) return;
    uses_.push_back(Use{line, XrefNameIndex::NONE});
    uses_[n.last].next = use;
    n.last = use;
    ++n.count;
}

void FileXref::lines_of(std::uint32_t i, std::vector<int>& lines) const {
    lines.clear();
    for (std::uint32_t u = names_[i].first; u != XrefNameIndex::NONE; u = uses_[u].next)
        lines.push_back(uses_[u].line);
}

std::vector<std::uint32_t> FileXref::names_in_order() const {
    return ordered_numbers(size(), [this](std::uint32_t i) { return name(i); });
}

void FileXref::clear() {
    text_.clear();
    names_.clear();
    uses_.clear();
    index_.clear();
}

// The bytes are copied into the arena because the caller may release its FileXref afterwards. A
// new name starts with first and last at NONE, which add_file takes as having no place yet.
std::uint32_t XrefTree::name_number(std::string_view name, std::uint32_t hash) {
    const std::uint32_t found = index_.find(hash, [&](std::uint32_t i) { return this->name(i) == name; });
    if (found != XrefNameIndex::NONE) return found;
    const std::uint32_t number =
        names_.push_back(Name{text_.keep(name).data(), checked_u32(name.size()), hash, XrefNameIndex::NONE,
                              XrefNameIndex::NONE});
    index_.add(hash, number);
    return number;
}

// The key is the address of the string, not its text: equal names in two strings get two numbers,
// and the string must outlive the tree's use of it.
std::uint32_t XrefTree::file_number(const std::string& file_name) {
    auto [it, added] = file_numbers_.try_emplace(&file_name, checked_u32(files_.size()));
    if (added) files_.push_back(&file_name);
    return it->second;
}

void XrefTree::add_file(const FileXref& file, const std::string& file_name) {
    const std::uint32_t file_no = file_number(file_name);
    std::vector<int> lines;
    for (std::uint32_t i = 0; i < file.size(); ++i) {
        const std::uint32_t number = name_number(file.name(i), file.hash(i));
        file.lines_of(i, lines);
        Place place{file_no, XrefNameIndex::NONE, checked_u32(lines.size()), 0};
        if (lines.size() == 1) {
            place.line = static_cast<std::uint32_t>(lines.front());
        } else {
            place.line = lines_.size();
            for (int line : lines) lines_.push_back(line);
        }
        const std::uint32_t p = places_.push_back(place);
        Name& n = names_[number];
        // Appending at the tail through last keeps the places in the order the files were added,
        // without walking the chain.
        if (n.first == XrefNameIndex::NONE)
            n.first = p;
        else
            places_[n.last].next = p;
        n.last = p;
    }
}

// The result points into the tree or into spare, so it holds only until the tree is cleared or
// spare is used again.
std::span<const int> XrefTree::lines_of(const Place& place, std::vector<int>& spare) const {
    // A single line stands in the place itself.
    if (place.count == 1) return std::span<const int>(reinterpret_cast<const int*>(&place.line), 1);
    // Lines that cross a block boundary are not contiguous and must be copied. With blocks of
    // 16384, two lines starting at index 16383 take this way.
    if (const int* run = lines_.run(place.line, place.count)) return std::span<const int>(run, place.count);
    spare.clear();
    for (std::uint32_t k = 0; k < place.count; ++k) spare.push_back(lines_[place.line + k]);
    return spare;
}

std::vector<std::uint32_t> XrefTree::names_in_order() const {
    return ordered_numbers(names_.size(), [this](std::uint32_t i) { return name(i); });
}

// Ends the life of every view handed out by name and of every number, as the arena's blocks are
// freed and numbering restarts at 0.
void XrefTree::clear() {
    text_.clear();
    names_.clear();
    places_.clear();
    lines_.clear();
    index_.clear();
    files_.clear();
    file_numbers_.clear();
}

}  // namespace quorix::analysis
