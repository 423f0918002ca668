// The heading, marks and level table shared by the brace and the
// conditional-compilation nesting listings.
#include "listings/listing_format.hpp"

#include "common/format.hpp"
#include "common/messages.hpp"

namespace quorix::listings {

const char* const UNDERFLOW_MARK = "--:×    ";

void write_listing_heading(platform::OutputFile& out, const RunContext& ctx, TextId title_entry) {
    out.write(ctx.text(TXT_REPORT_BANNER));
    out.write(ctx.text(title_entry));
    out.write(ctx.text(TXT_LISTING_COLUMNS));
    out.print("%s\n", RULE_LINE);
}

void write_numbered_line(platform::OutputFile& out, int line_number, const std::string& text) {
    // The text goes out whole, so a stray NUL byte in a source line cannot
    // cut the line (and its line feed) short.
    std::string number;
    append_decimal(number, line_number, 4);
    number.push_back(':');
    out.write(number);
    out.write(text);
}

namespace {

// "%2d" of depth, then the rest of the mark.
std::string mark(int depth, const char* rest) {
    std::string text;
    append_decimal(text, depth, 2);
    text += rest;
    return text;
}

}  // namespace

std::string plain_mark(int depth) { return mark(depth, ":      "); }
std::string opening_mark(int depth) { return mark(depth, ":▽    "); }
std::string middle_mark(int depth) { return mark(depth, ":◇    "); }
std::string closing_mark(int level, int open_line) {
    std::string text = mark(level, ":△");
    append_decimal(text, open_line, 4);
    return text;
}

void OpenLevels::record(int level, int line, int column) {
    if (level < 1) return;
    if (entries_.size() < static_cast<size_t>(level)) entries_.resize(static_cast<size_t>(level));
    entries_[static_cast<size_t>(level) - 1] = Entry{line, column};
}

const OpenLevels::Entry& OpenLevels::at(int level) const {
    static const Entry none;
    if (level < 1 || static_cast<size_t>(level) > entries_.size()) return none;
    return entries_[static_cast<size_t>(level) - 1];
}

}  // namespace quorix::listings
