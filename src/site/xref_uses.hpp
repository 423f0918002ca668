// Where else an identifier of a source page is used, as the page's script
// shows it on hover or click: the identifier's first places in the run
// (XREF_FILES_SHOWN at most; those in the run's sources kept, each with
// its first XREF_LINES_SHOWN lines) and the count of all its places.  A
// name's uses are gathered once, by the first page that shows the name,
// and kept for every later page: the common names (NULL, size_t, u32)
// stand on most pages of a large run and have a place in most sources.
// With them is kept the JSON the pages' script reads of them, the same on
// every page: each file is named by its source's number, which numbers its
// page (s/3.html) too.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analysis/xref_tree.hpp"

namespace quorix::site {

inline constexpr size_t XREF_FILES_SHOWN = 12;
inline constexpr size_t XREF_LINES_SHOWN = 16;

struct XrefPlace {
    const std::string* file = nullptr;  // the run's copy of the source's name
    std::vector<int> lines;             // its first lines
    size_t line_count = 0;              // all its lines there
};

struct XrefUses {
    size_t places = 0;
    std::vector<XrefPlace> shown;
    std::vector<int> sources;  // the source of each shown place
    std::string json;          // [places, [[source, [lines], line count], ...]]
};

class SiteModel;

// The uses of the names of the cross-reference, each gathered when first
// asked for; safe to ask from many threads at once.
class XrefUsesCache {
public:
    explicit XrefUsesCache(const analysis::XrefTree& xref);

    // The uses of the name numbered number (never XrefNameIndex::NONE).
    const XrefUses& of(const SiteModel& model, std::uint32_t number) const;

private:
    struct Entry {
        std::once_flag gathered;
        XrefUses uses;
    };
    const analysis::XrefTree& xref_;
    std::unique_ptr<Entry[]> entries_;
};

}  // namespace quorix::site
