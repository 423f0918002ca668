// The cross-reference tables: every identifier recorded, with the files it
// is used in and the lines it stands on in each.  A FileXref holds the
// names of one text (a work file, for the run-wide collection, or one
// function, for the per-function report -X) with their lines; the run's
// XrefTree collects the FileXref of every file of a run (-x).
//
// Each name is held once: its bytes in an arena, a small record, and its
// number in a hash index (analysis/xref_name_index.hpp).  A name's places
// (one per file that uses it) are 16-byte records chained oldest first, the
// file as a number, a single line in place and more in a pool of lines;
// so the tree grows with the number of distinct names and places, not with
// the text.
//
// Names come out ordered byte by byte, unsigned, a prefix before the names
// it begins; a name's places in the order the files were added (files in
// the order of their first use); lines ascending.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/xref_name_index.hpp"

namespace quorix::analysis {

// The names of one text, in the order first used, each with the lines it
// stands on, ascending and each line once.
class FileXref {
public:
    // Records name as standing on line, a line not below those recorded
    // before; a name standing several times on one line is recorded once.
    void add(std::string_view name, int line);

    std::uint32_t size() const { return static_cast<std::uint32_t>(names_.size()); }
    bool empty() const { return names_.empty(); }
    std::string_view name(std::uint32_t i) const { return {text_.data() + names_[i].offset, names_[i].size}; }
    std::uint32_t hash(std::uint32_t i) const { return names_[i].hash; }
    std::uint32_t line_count(std::uint32_t i) const { return names_[i].count; }
    // The lines of name i, ascending, in place of what lines held.
    void lines_of(std::uint32_t i, std::vector<int>& lines) const;
    // The numbers of the names in name order.
    std::vector<std::uint32_t> names_in_order() const;

    void clear();

private:
    struct Name {
        std::uint32_t offset;  // in text_
        std::uint32_t size;
        std::uint32_t hash;
        std::uint32_t first;  // the oldest use in uses_
        std::uint32_t last;   // the newest
        std::uint32_t count;
    };
    struct Use {
        int line;
        std::uint32_t next;  // the next use of the same name
    };

    std::string text_;
    std::vector<Name> names_;
    std::vector<Use> uses_;
    XrefNameIndex index_;
};

class XrefTree {
public:
    bool empty() const { return names_.size() == 0; }
    std::size_t size() const { return names_.size(); }

    // Gives every name of file one place of file_name, after its places of
    // the files added before.  file_name is the driver's copy of the
    // source's name, kept to the end of the run; places compare files by
    // the identity of that copy, so a file given twice has two places.
    void add_file(const FileXref& file, const std::string& file_name);

    // The numbers of the names in name order.
    std::vector<std::uint32_t> names_in_order() const;
    std::string_view name(std::uint32_t number) const { return {names_[number].text, names_[number].size}; }
    // The number of name, or XrefNameIndex::NONE when no file added uses it.
    std::uint32_t find(std::string_view name) const {
        return index_.find(xref_name_hash(name), [&](std::uint32_t i) { return this->name(i) == name; });
    }

    // Calls visit(file, lines) for each place of the name numbered number,
    // oldest first, with its lines ascending.
    template <class Visit>
    void for_each_place(std::uint32_t number, Visit visit) const {
        std::vector<int> lines;
        for (std::uint32_t p = names_[number].first; p != XrefNameIndex::NONE; p = places_[p].next) {
            const Place& place = places_[p];
            visit(*files_[place.file], lines_of(place, lines));
        }
    }

    // Releases everything.
    void clear();

private:
    struct Name {
        const char* text;  // in text_
        std::uint32_t size;
        std::uint32_t hash;
        std::uint32_t first;  // the oldest place in places_
        std::uint32_t last;   // the newest
    };
    struct Place {
        std::uint32_t file;   // in files_
        std::uint32_t next;   // the next place of the same name, or NONE
        std::uint32_t count;  // of lines
        std::uint32_t line;   // the line itself when count is 1, else the first in lines_
    };

    std::uint32_t name_number(std::string_view name, std::uint32_t hash);
    std::uint32_t file_number(const std::string& file_name);
    // The place's lines where they stand, or copied into spare.
    std::span<const int> lines_of(const Place& place, std::vector<int>& spare) const;

    XrefNameArena text_;
    XrefBlockPool<Name, 12> names_;
    XrefBlockPool<Place, 12> places_;
    XrefBlockPool<int, 14> lines_;
    XrefNameIndex index_;
    std::vector<const std::string*> files_;
    std::unordered_map<const std::string*, std::uint32_t> file_numbers_;
};

}  // namespace quorix::analysis
