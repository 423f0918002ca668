// What the two nesting listings (.NST for braces, .MCR for #if groups)
// share: the report heading, the 9-column marks of the level column, the
// numbered output line and the table of the lines (and columns) that opened
// each open level.  Both listings show one source line per output line in
// the same layout: "%4d:" line number, the mark, ":" and a tab, so that the
// source text starts at a tab stop and keeps its own tab alignment.
#pragma once

#include <string>
#include <vector>

#include "common/run_context.hpp"
#include "platform/output_file.hpp"

namespace quorix::listings {

// Banner, the title of the given message entry, the column heading and the
// dashed rule with its line feed.
void write_listing_heading(platform::OutputFile& out, const RunContext& ctx, TextId title_entry);

// One listing line: the line number in four columns, ':', then the text
// as it is (its line feed included).
void write_numbered_line(platform::OutputFile& out, int line_number, const std::string& text);

// The marks of the level column, each 9 columns wide.
std::string plain_mark(int depth);                  // depth unchanged, nothing marked
std::string opening_mark(int depth);                // a level opened on this line
std::string middle_mark(int depth);                 // same level, but the line closes and reopens
std::string closing_mark(int level, int open_line); // the level closed and the line that opened it
extern const char* const UNDERFLOW_MARK;            // more closings than openings

// The line number (and first non-blank column) of the line that opened
// each level, from level 1 up.  The table grows with the deepest level
// seen, so no nesting depth is lost or cut.
class OpenLevels {
public:
    void record(int level, int line, int column = 0);
    int line(int level) const { return at(level).line; }
    int column(int level) const { return at(level).column; }

private:
    struct Entry {
        int line = 0;
        int column = 0;
    };
    const Entry& at(int level) const;
    std::vector<Entry> entries_;  // entries_[level - 1]
};

}  // namespace quorix::listings
