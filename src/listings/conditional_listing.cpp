// The .MCR listing reads the source itself, before the preprocessor runs,
// and recognises directives only by the first characters of a line: a
// directive with blanks before or after its '#' is a plain line, and
// nothing is evaluated.  Each source line is read and listed whole, so the
// listed line numbers are the source's own.
#include "listings/conditional_listing.hpp"

#include <optional>
#include <string_view>
#include <vector>

#include "common/fatal.hpp"
#include "common/report_output.hpp"
#include "common/messages.hpp"
#include "listings/listing_format.hpp"
#include "platform/input_file.hpp"
#include "platform/output_file.hpp"
#include "platform/text_case.hpp"

namespace quorix::listings {

namespace {

enum class LineKind { Plain, Opening, Middle, Closing };

struct ConditionalListingState {
    int line_number = 0;
    int nest_depth = 0;
    OpenLevels open_lines;
    LineKind kind = LineKind::Plain;  // of the line classified last
};

// Records the groups the lines open, divide and close; a closing line
// without an open group belongs to none.
class GroupRecorder {
public:
    explicit GroupRecorder(ConditionalGroups& groups) : groups_(groups) {}

    void line(LineKind kind, int line_number) {
        switch (kind) {
            case LineKind::Opening:
                open_.push_back(groups_.size());
                groups_.push_back({line_number, static_cast<int>(open_.size()), {}, 0});
                break;
            case LineKind::Middle:
                if (!open_.empty()) groups_[open_.back()].branches.push_back(line_number);
                break;
            case LineKind::Closing:
                if (!open_.empty()) {
                    groups_[open_.back()].end_line = line_number;
                    open_.pop_back();
                }
                break;
            case LineKind::Plain: break;
        }
    }

private:
    ConditionalGroups& groups_;
    std::vector<size_t> open_;
};

// True when line begins with word, letters compared without regard to case.
bool begins_with(std::string_view line, std::string_view word) {
    return line.size() >= word.size() && platform::equal_ignoring_ascii_case(line.substr(0, word.size()), word);
}

// What a line does to the groups, from its first characters alone.
LineKind conditional_line_kind(std::string_view line) {
    if (begins_with(line, "#if")) return LineKind::Opening;
    if (begins_with(line, "#endif")) return LineKind::Closing;
    if (begins_with(line, "#elif") || begins_with(line, "#else")) return LineKind::Middle;
    return LineKind::Plain;
}

// Updates the level for the line and appends the front part of its listing
// line to front: the mark, ":" and a tab, and one "|\t" per enclosing group.
void classify_conditional_line(ConditionalListingState& s, std::string_view line, std::string& front) {
    const LineKind kind = conditional_line_kind(line);
    if (kind == LineKind::Opening) {
        ++s.nest_depth;
        s.open_lines.record(s.nest_depth, s.line_number);
    } else if (kind == LineKind::Closing) {
        --s.nest_depth;
    }
    s.kind = kind;

    if (s.nest_depth < 0) {
        front += UNDERFLOW_MARK;
    } else {
        switch (kind) {
            case LineKind::Plain: front += plain_mark(s.nest_depth); break;
            case LineKind::Opening: front += opening_mark(s.nest_depth); break;
            case LineKind::Middle: front += middle_mark(s.nest_depth); break;
            case LineKind::Closing:
                front += closing_mark(s.nest_depth + 1, s.open_lines.line(s.nest_depth + 1));
                break;
        }
    }
    front += ":\t";
    // A group's own #if, #elif and #else lines carry only the bars of the
    // groups around it.
    int bars = s.nest_depth;
    if (kind == LineKind::Opening || kind == LineKind::Middle) --bars;
    for (int i = 0; i < bars; ++i) front += "|\t";
}

}  // namespace

void write_conditional_listing(const RunContext& ctx, const std::string& source_path,
                               const std::string& output_base) {
    ctx.console.write(ctx.text(MSG_PROGRESS_CONDITIONALS));
    write_conditional_listing(ctx, source_path, platform::disk_output_files(), output_base, ctx.kept_conditionals);
}

void write_conditional_listing(const RunContext& ctx, const std::string& source_path, platform::OutputFiles& files,
                               const std::string& output_base, ConditionalGroups* groups) {
    // Listed for the exports only (no output letter given): the listing is
    // made in memory and dropped, its #if groups kept.
    platform::CapturedOutputFiles unwritten;
    platform::OutputFiles& to = ctx.collects_only(OUT_CONDITIONALS) ? unwritten : files;
    auto out = to.create(output_base + ".MCR", report_encoding(ctx));
    if (out == nullptr) fatal_error(MSG_OUTPUT_OPEN, writing_culprit(output_base + ".MCR"));
    write_listing_heading(*out, ctx, MSG_TITLE_CONDITIONALS);

    auto in = platform::InputFile::open(source_path);
    if (!in) fatal_error(MSG_WORK_FILE, reading_culprit(source_path));

    ConditionalListingState state;
    std::optional<GroupRecorder> recorder;
    if (groups != nullptr) recorder.emplace(*groups);
    std::string line;
    std::string listing;
    while (in->read_line(line)) {
        ++state.line_number;
        if (!line.empty() && line.back() == '\n') line.pop_back();

        listing.clear();
        classify_conditional_line(state, line, listing);
        if (recorder) recorder->line(state.kind, state.line_number);
        if (state.nest_depth < 0) state.nest_depth = 0;
        listing += line;
        // An empty source line would end with the tab of the front part; a
        // source line may end with a tab of its own.  Either way one goes.
        if (listing.back() == '\t') listing.pop_back();
        listing += '\n';
        write_numbered_line(*out, state.line_number, listing);
    }

    out->write("\n\n");
    close_output_or_fail(*out, MSG_OUTPUT_OPEN, output_base + ".MCR");
}

ConditionalGroups read_conditional_groups(const std::string& source_path) {
    ConditionalGroups groups;
    auto in = platform::InputFile::open(source_path);
    if (!in) return groups;
    GroupRecorder recorder(groups);
    std::string line;
    int line_number = 0;
    while (in->read_line(line)) recorder.line(conditional_line_kind(line), ++line_number);
    return groups;
}

}  // namespace quorix::listings
