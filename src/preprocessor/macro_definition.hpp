// The #define directives met while one source file is preprocessed, in the
// order met, for the project index (--db).  A definition names its file by
// where it stands in the include tree: the number of #include records made
// before it and the depth of open files, so the file is the source itself
// at depth 1 and otherwise the file opened by the last earlier record of
// the level below (see index/source_capture.cpp).  Definitions the source's
// settings make before its first line are not recorded.  The names share
// one buffer: a source of today meets tens of thousands of definitions,
// and the list is made on one thread and released on another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::preprocessor {

struct MacroDefinition {
    std::uint32_t name_offset = 0;  // in MacroDefinitionList::names
    std::uint32_t name_size = 0;
    int line = 0;                     // the line of the #define in its file
    int depth = 0;                    // open files at the directive: 1 in the main source
    std::size_t includes_before = 0;  // #include records made before it
};

class MacroDefinitionList {
public:
    void add(std::string_view name, int line, int depth, std::size_t includes_before) {
        entries_.push_back({static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size()), line,
                            depth, includes_before});
        names_.append(name);
    }
    void clear() {
        entries_.clear();
        names_.clear();
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const MacroDefinition& operator[](std::size_t i) const { return entries_[i]; }
    std::string_view name(const MacroDefinition& d) const {
        return std::string_view(names_).substr(d.name_offset, d.name_size);
    }

private:
    std::vector<MacroDefinition> entries_;
    std::string names_;
};

}  // namespace quorix::preprocessor
