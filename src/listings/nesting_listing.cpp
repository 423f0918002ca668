// The .NST listing reads the work file, where comments and literals are
// gone, so every brace left is a brace of the program and line numbers are
// those of the main source.  A line of comment text is listed empty, and
// only what follows its comment-end mark, if any, is listed and counted.
// Runs of three or more equal listing lines are folded into the first, a
// "    :" line and the last.  A '}' in the first column is taken as the end of a
// top-level function or data structure: the level starts again from 0
// there, with a warning when blocks were still open.
#include "listings/nesting_listing.hpp"

#include <algorithm>
#include <vector>

#include "common/fatal.hpp"
#include "common/report_output.hpp"
#include "common/work_text.hpp"
#include "common/messages.hpp"
#include "listings/listing_format.hpp"
#include "platform/input_file.hpp"
#include "platform/output_file.hpp"

namespace quorix::listings {

namespace {

constexpr int TAB_WIDTH = 8;

struct NestingListingState {
    int line_number = 0;
    int nest_depth = 0;
    int previous_depth = 0;
    OpenLevels open_levels;  // line and first non-blank column of each opening line
    // The columns of the bars: how many of the levels 1 to barred_depth
    // were opened on a line whose first non-blank column is the index.  A
    // line then draws its bars by looking at its own columns once, however
    // deep the nesting is.
    std::vector<int> bar_levels;
    int barred_depth = 0;
};

// Brings the bar columns to the levels 1 to depth (none when depth is 0 or
// below).  Each level is counted when it opens and uncounted when it
// closes, so the work is one step per brace.
void set_barred_depth(NestingListingState& s, int depth) {
    depth = std::max(depth, 0);
    for (; s.barred_depth > depth; --s.barred_depth) {
        const int column = s.open_levels.column(s.barred_depth);
        if (column >= 1) --s.bar_levels[static_cast<size_t>(column)];
    }
    for (; s.barred_depth < depth; ++s.barred_depth) {
        const int column = s.open_levels.column(s.barred_depth + 1);
        if (column < 1) continue;
        if (s.bar_levels.size() <= static_cast<size_t>(column)) s.bar_levels.resize(static_cast<size_t>(column) + 1);
        ++s.bar_levels[static_cast<size_t>(column)];
    }
}

// Writes line to expanded with every tab replaced by the blanks up to the
// next tab stop, columns counted from 0.
void expand_tabs(const std::string& line, std::string& expanded) {
    expanded.clear();
    size_t from = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
        expanded.append(line, from, tab - from);
        expanded.append(TAB_WIDTH - expanded.size() % TAB_WIDTH, ' ');
        from = tab + 1;
    }
    expanded.append(line, from, std::string::npos);
}

// Counts the braces of the expanded line, updates the level and the level
// table, and draws a bar under the first non-blank column of the opening
// line of every level still open, where the line has a blank there.
// Returns whether the line holds any brace.
bool mark_braces(NestingListingState& s, std::string& line) {
    int first_column = 0;
    int net = 0;
    bool any_brace = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (first_column == 0 && c != ' ') first_column = static_cast<int>(i) + 1;
        if (c == '{') {
            ++net;
            any_brace = true;
        } else if (c == '}') {
            --net;
            any_brace = true;
        }
    }

    if (net < 0) s.nest_depth += net;  // closed levels lose their bars on this line
    // Also after the level was set back to 0 since the last line.
    set_barred_depth(s, s.nest_depth);

    if (s.nest_depth > 0) {
        size_t wanted = static_cast<size_t>(s.open_levels.column(s.nest_depth)) + 1;
        if (line.size() < wanted) line.resize(wanted, ' ');
        const size_t last = std::min(line.size(), s.bar_levels.empty() ? 0 : s.bar_levels.size() - 1);
        for (size_t column = 1; column <= last; ++column)
            if (s.bar_levels[column] > 0 && line[column - 1] == ' ') line[column - 1] = '|';
    }

    if (net > 0) {  // new levels show their bars from the next line on
        for (int level = s.nest_depth + 1; level <= s.nest_depth + net; ++level)
            s.open_levels.record(level, s.line_number, first_column);
        s.nest_depth += net;
        set_barred_depth(s, s.nest_depth);
    }
    return any_brace;
}

// Writes the expanded line to out with its blanks turned back into tabs
// where they reach a tab stop and its trailing blanks dropped; shown with
// tab stops every 8 columns the result looks like the expanded line.
void compress_spaces(const std::string& expanded, std::string& out) {
    out.clear();
    size_t held = 0;  // blanks not yet written
    for (size_t i = 0; i < expanded.size();) {
        if (i != 0 && i % TAB_WIDTH == 0 && held != 0) {
            out.push_back('\t');
            held = 0;
        }
        if (expanded[i] == ' ') {
            ++held;
            ++i;
            continue;
        }
        // A run of other characters goes out in one piece after the blanks
        // held before it.
        size_t end = expanded.find(' ', i);
        if (end == std::string::npos) end = expanded.size();
        out.append(held, ' ');
        held = 0;
        out.append(expanded, i, end - i);
        i = end;
    }
}

std::string choose_mark(NestingListingState& s, bool any_brace) {
    std::string mark;
    if (s.nest_depth < 0) {
        mark = UNDERFLOW_MARK;
        s.nest_depth = 0;
        s.previous_depth = 0;
    } else if (s.nest_depth > s.previous_depth) {
        mark = opening_mark(s.nest_depth);
        s.previous_depth = s.nest_depth;
    } else if (s.nest_depth < s.previous_depth) {
        mark = closing_mark(s.nest_depth + 1, s.open_levels.line(s.nest_depth + 1));
        s.previous_depth = s.nest_depth;
    } else if (any_brace) {
        mark = middle_mark(s.nest_depth);
    } else {
        mark = plain_mark(s.nest_depth);
    }
    return mark;
}

// Holds back listing lines equal to the last one written and writes the
// run's end when a different line (or the end of the file) comes.
class RepeatFolder {
public:
    explicit RepeatFolder(platform::OutputFile& out) : out_(out) {}

    // Takes the listing line; listing is left with unspecified contents.
    void add(int line_number, std::string& listing) {
        if (listing == previous_) {
            ++repeat_count_;
            return;
        }
        flush(line_number - 1);
        write_numbered_line(out_, line_number, listing);
        previous_.swap(listing);
    }

    // Writes the held-back run, whose last line is last_line_number.
    void flush(int last_line_number) {
        if (repeat_count_ == 0) return;
        if (repeat_count_ > 1) out_.write("    :\n");
        write_numbered_line(out_, last_line_number, previous_);
        repeat_count_ = 0;
    }

private:
    platform::OutputFile& out_;
    std::string previous_;
    int repeat_count_ = 0;
};

// The listing of in, after its heading, to its end.
void list_nesting(const RunContext& ctx, platform::InputFile& in, platform::OutputFile& out) {
    NestingListingState state;
    RepeatFolder folder(out);
    std::string line;
    std::string expanded;
    std::string listing;
    while (in.read_line(line)) {
        ++state.line_number;
        if (!line.empty() && line.back() == '\n') line.pop_back();

        bool any_brace = false;
        bool comment_only = false;
        if (!line.empty() && line[0] == '#') {
            // Comment text: listed empty, its braces not counted.  Code after
            // the comment on its line follows the comment-end mark, which is
            // shown as a blank.
            const size_t mark = line.find(static_cast<char>(COMMENT_END_MARK));
            comment_only = mark == std::string::npos;
            if (comment_only)
                line.clear();
            else
                line.replace(0, mark + 1, " ");
        }
        if (!comment_only) {
            expand_tabs(line, expanded);
            any_brace = mark_braces(state, expanded);
            compress_spaces(expanded, line);
        }

        listing = choose_mark(state, any_brace);
        listing += ":\t";
        listing += line;
        listing += '\n';
        folder.add(state.line_number, listing);

        if (!line.empty() && line[0] == '}') {
            if (state.nest_depth > 0) out.print("%s\n", ctx.text(MSG_TOO_MANY_OPEN_BRACES_ABOVE));
            state.nest_depth = 0;
            state.previous_depth = 0;
        }
    }

    folder.flush(state.line_number);
    out.write("\n\n");
    if (state.nest_depth > 0)
        out.print("%s\n", ctx.text(MSG_TOO_MANY_OPEN_BRACES_FILE));
    else
        out.write("\n");
}

}  // namespace

void write_nesting_listing(const RunContext& ctx, const std::string& work_path,
                           const std::string& output_base) {
    auto out = create_output_or_fail(output_base + ".NST", MSG_OUTPUT_OPEN, report_encoding(ctx));
    write_listing_heading(*out, ctx, MSG_TITLE_NESTING);

    auto in = platform::InputFile::open(work_path);
    if (!in) fatal_error(MSG_WORK_FILE, work_file_culprit(ctx, work_path));
    list_nesting(ctx, *in, *out);
    close_output_or_fail(*out, MSG_OUTPUT_OPEN, output_base + ".NST");
}

void write_nesting_listing(const RunContext& ctx, platform::InputFile& work, platform::OutputFiles& files,
                           const std::string& output_base) {
    auto out = files.create(output_base + ".NST", report_encoding(ctx));
    if (out == nullptr) fatal_error(MSG_OUTPUT_OPEN, writing_culprit(output_base + ".NST"));
    write_listing_heading(*out, ctx, MSG_TITLE_NESTING);
    list_nesting(ctx, work, *out);
    close_output_or_fail(*out, MSG_OUTPUT_OPEN, output_base + ".NST");
}

}  // namespace quorix::listings
