/*
 * Turns the text of one source or header into HTML and gathers the group count, macros and line
 * count the index shows. A TextRenderer splits the text once; append_lines then writes a range of
 * lines, each read first for its directive and then for its pieces, with links and cross-reference
 * marks added on the way. The lexer's comment state, the stack of open groups and the summary run
 * on from call to call, so each line must be appended once and in order. write_source_pages does
 * this part by part, taking the cross-reference after each part's lines; append_header_text writes
 * one block without source data.
 */
#include "site/source_page.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_set>

#include "site/html_text.hpp"
#include "site/page_frame.hpp"
#include "site/source_lexer.hpp"
#include "platform/encoding.hpp"

namespace quorix::site {

namespace {

// Also the widest indentation indent_unit takes into account.
constexpr int TAB_WIDTH = 8;

// The lines of a text, each without its line feed (and a carriage return
// before it).
std::vector<std::string_view> split_lines(std::string_view text) {
    // The results are views into text, so its bytes must outlive them.
    std::vector<std::string_view> lines;
    size_t start = 0;
    // A line feed at the very end starts no further line: "a\n" gives one line, "a\n\nb" three,
    // and an empty text none.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The columns the blanks before a line's text take.
int indent_columns(std::string_view line) {
    // A tab goes to the next multiple of 8 and not 8 columns on: two blanks and a tab make 2 + (8
    // - 2) = 8 columns.
    int columns = 0;
    for (char c : line) {
        if (c == ' ')
            ++columns;
        else if (c == '\t')
            columns += TAB_WIDTH - columns % TAB_WIDTH;
        else
            return columns;
    }
    // Differs from 0, which is a line whose text starts at the margin; indent_unit passes over
    // both.
    return -1;  // a blank line
}

// The step of the text's indentation, in columns: how far a line at depth
// one is indented most often (8 for tabs, 4 or 2 for blanks).
int indent_unit(const std::vector<std::string_view>& lines, const std::vector<int>& depth) {
    // Ordered by columns, so that the scan below meets the smaller width first and a tie goes to
    // it: five lines at 4 and five at 8 give 4. With no line to count, 4 stands.
    std::map<int, int> counts;
    // depth[i] belongs to line i + 1, as lines[i] does; the shorter of the two ends the count.
    for (size_t i = 0; i < lines.size() && i < depth.size(); ++i) {
        if (depth[i] != 1) continue;
        const int columns = indent_columns(lines[i]);
        if (columns > 0 && columns <= TAB_WIDTH) ++counts[columns];
    }
    int best = 4;
    int seen = 0;
    for (auto [columns, count] : counts)
        if (count > seen) best = columns, seen = count;
    return best;
}

// An #if whose #endif has not been appended yet. The line number and text are kept because a later
// part, or a distant #else, repeats them where the #if itself is out of sight.
struct OpenGroup {
    int line = 0;
    std::string condition;  // the #if line's directive text, UTF-8
};

// Renders the lines of one text into pages.
class TextRenderer {
public:
    // The text must outlive the renderer, which keeps views into it. A null source means a header:
    // no left-out lines, no depth, and the unit stays at 4. lexer_ is built from lexer_utf8_, so
    // that member must stay declared before it.
    TextRenderer(const SiteModel& model, const SourceInfo* source, std::string_view text)
        : model_(model),
          source_(source),
          lines_(split_lines(text)),
          lexer_utf8_(model.keep_utf8 && platform_valid(text)),
          lexer_(!model.ctx.options.mode(MODE_NO_NESTED_COMMENTS), lexer_utf8_) {
        if (source_ != nullptr) {
            left_out_.assign(lines_.size() + 1, false);
            for (const preprocessor::SkippedRange& r : source_->capture->skipped)
                for (int l = std::max(r.first, 1); l <= r.last && l <= line_count(); ++l)
                    left_out_[static_cast<size_t>(l)] = true;
            unit_ = indent_unit(lines_, source_->capture->depth);
        }
    }

    static bool platform_valid(std::string_view text);
    int line_count() const { return static_cast<int>(lines_.size()); }
    const TextSummary& summary() const { return summary_; }
    void set_include_links(std::unordered_map<int, std::string> links) { include_links_ = std::move(links); }
    // The part being written (its file from the site's root), whose own
    // lines are linked as "#L12".
    void set_part(std::string part_file) { part_file_ = std::move(part_file); }

    // Appends lines first to last (from 1) as a code block; groups still
    // open at its end are closed there and opened again by the next call.
    void append_lines(std::string& out, int first, int last, std::string_view root);
    // The identifiers of the lines appended since the last call, with
    // their uses, as the page's script reads them.
    std::string take_xref_json();

private:
    void open_group(std::string& out, const OpenGroup& g, bool continued, std::string_view root);
    void append_line(std::string& out, int number, std::string_view root);
    void append_directive(std::string& out, int number, std::string_view line, const LineDirective& d,
                          std::string_view root);
    void append_pieces(std::string& out, int number, std::string_view root);
    void append_identifier(std::string& out, std::string_view name, const std::vector<LineLink>* links,
                           std::string_view root);
    void note_group(std::string& out, int number, const LineDirective& d);
    void append_line_link(std::string& out, std::string_view root, const std::string& href, std::string_view name,
                          std::string_view css_class);
    // True when piece k is followed, past blanks, by "(".
    bool called_here(size_t k) const;
    // A definition of name placed on one of the few lines after number.
    const LineLink* definition_below(int number, std::string_view name) const;
    // The unescaped form of bytes, for callers that escape later or store the name; append_text is
    // the form that goes straight into the page.
    std::string text(std::string_view bytes) const {
        return lexer_utf8_ ? std::string(bytes) : site_text(bytes, false);
    }
    // A text read as UTF-8 is well-formed in every piece, which the lexer
    // cuts between characters.
    void append_text(std::string& out, std::string_view bytes) const {
        if (lexer_utf8_)
            append_escaped(out, bytes);
        else
            append_site_text(out, bytes, false);
    }

    const SiteModel& model_;
    const SourceInfo* source_;
    std::vector<std::string_view> lines_;
    bool lexer_utf8_ = false;
    SourceLexer lexer_;
    std::vector<bool> left_out_;  // by line number (from 1): left out by a skipped group
    // A number outside the table counts as not left out, which covers headers, whose table is
    // empty.
    bool left_out(int number) const {
        return number >= 0 && static_cast<size_t>(number) < left_out_.size() && left_out_[static_cast<size_t>(number)];
    }
    int unit_ = 4;
    // The innermost group is last. It is kept between append_lines calls, which is how a group
    // crosses from one part to the next.
    std::vector<OpenGroup> open_;
    // The pieces of the line being written; called_here looks ahead in them.
    std::vector<Piece> pieces_;
    std::unordered_map<int, std::string> include_links_;
    // The numbers in the cross-reference of the names marked since the
    // last take_xref_json, each once.
    std::vector<std::uint32_t> used_names_;
    // Holds the same numbers as used_names_, to tell quickly whether a name is new; the two must
    // be filled and cleared together.
    std::unordered_set<std::uint32_t> used_;
    std::string part_file_;
    TextSummary summary_;
};

bool TextRenderer::platform_valid(std::string_view text) { return platform::is_valid_utf8(text); }

// Writes the opening of a group that began in an earlier part, with a summary of its own, since
// its #if line is not on this page. The condition is held unescaped and so is escaped here.
void TextRenderer::open_group(std::string& out, const OpenGroup& g, bool continued, std::string_view root) {
    out += "<details class=\"grp\" open>";
    if (!continued) return;
    out += "<summary><span class=\"l cont\">";
    out += "continued: ";
    append_escaped(out, g.condition);
    out += " (line ";
    out += std::to_string(g.line);
    out += ")</span></summary>";
    (void)root;
}

void TextRenderer::append_lines(std::string& out, int first, int last, std::string_view root) {
    out += "<div class=\"code\" style=\"--u:";
    out += std::to_string(unit_);
    out += "ch\">\n";
    for (const OpenGroup& g : open_) open_group(out, g, true, root);
    for (int n = first; n <= last; ++n) append_line(out, n, root);
    for (size_t i = 0; i < open_.size(); ++i) out += "</details>";
    out += "</div>\n";
}

void TextRenderer::append_line(std::string& out, int number, std::string_view root) {
    // Numbers start at 1, so number must lie between 1 and line_count().
    const std::string_view line = lines_[static_cast<size_t>(number - 1)];
    // Must come before the line is split: whether the line starts inside a comment is known from
    // the lexer's state, which the split moves on.
    const LineDirective d = lexer_.directive(line);
    if (d.kind == DirectiveKind::If) {
        // Pushed before the line is written, so that note_group finds this group on top. The
        // condition starts at the '#', without the blanks before it.
        open_.push_back({number, text(line.substr(line.find('#')))});
        ++summary_.groups;
        out += "<details class=\"grp\" open><summary>";
    }
    out += "<span class=\"l";
    if (left_out(number)) out += " x";
    if (d.kind != DirectiveKind::None) out += " pp";
    out += "\" id=\"L";
    append_number(out, number);
    out += '"';
    // The depth table may be shorter than the text; lines beyond it get no guides, nor do lines at
    // depth 0. Deeper nesting than 40 is drawn as 40.
    if (source_ != nullptr && static_cast<size_t>(number - 1) < source_->capture->depth.size()) {
        const int depth = std::min(source_->capture->depth[static_cast<size_t>(number - 1)], 40);
        if (depth > 0) {
            out += " style=\"--d:";
            append_number(out, depth);
            out += '"';
        }
    }
    out += "><a href=\"#L";
    append_number(out, number);
    out += "\">";
    append_number(out, number);
    out += "</a>";
    if (d.kind != DirectiveKind::None && d.kind != DirectiveKind::Other)
        append_directive(out, number, line, d, root);
    else
        append_pieces(out, number, root);
    // Comes before the pop below, because an #endif shows the condition of the group it closes.
    note_group(out, number, d);
    out += "</span>\n";
    if (d.kind == DirectiveKind::If) out += "</summary>";
    // An #endif without an open group must close no element, or it would end one that belongs to
    // the page around it.
    if (d.kind == DirectiveKind::Endif && !open_.empty()) {
        open_.pop_back();
        out += "</details>";
    }
}

// A directive line shows as written; an #include's operand links to the
// included file's page.
void TextRenderer::append_directive(std::string& out, int number, std::string_view line, const LineDirective& d,
                                    std::string_view root) {
    if (d.kind == DirectiveKind::Define) {
        size_t end = 0;
        // The name ends at the first byte that is no letter, digit or underscore: "MAX(a, b) a" is
        // recorded as "MAX". The cast is needed because isalnum is undefined for a negative char.
        while (end < d.operand.size() && (std::isalnum(static_cast<unsigned char>(d.operand[end])) ||
                                          d.operand[end] == '_'))
            ++end;
        if (end > 0) summary_.macros.push_back({text(d.operand.substr(0, end)), number});
    }
    auto link = include_links_.find(number);
    std::vector<Piece> ignored;
    lexer_.split(line, ignored);  // follows comments that open on the line
    // Without a known page for the line the whole line is plain text.
    if (d.kind != DirectiveKind::Include || link == include_links_.end() || d.operand.empty()) {
        append_text(out, line);
        return;
    }
    // The operand is a view into line, so the distance of the two pointers is its offset: 9 in
    // #include "a.h". What stands before it is written unlinked.
    const size_t at = static_cast<size_t>(d.operand.data() - line.data());
    append_text(out, line.substr(0, at));
    append_link(out, root, link->second, text(d.operand), "inc");
}

void TextRenderer::append_pieces(std::string& out, int number, std::string_view root) {
    const std::string_view line = lines_[static_cast<size_t>(number - 1)];
    lexer_.split(line, pieces_);
    const std::vector<LineLink>* links = nullptr;
    if (source_ != nullptr)
        if (auto it = source_->links.find(number); it != source_->links.end()) links = &it->second;
    // In the switch, continue goes on with the next piece, so only comments and literals reach the
    // closing span below it.
    for (size_t k = 0; k < pieces_.size(); ++k) {
        const Piece& p = pieces_[k];
        if (p.kind == PieceKind::Identifier && links == nullptr && called_here(k)) {
            // A definition's place may be the line of its body's brace,
            // below its name.
            if (const LineLink* d = definition_below(number, p.bytes)) {
                append_link(out, root, model_.link_href(*d), text(p.bytes), "def");
                continue;
            }
        }
        switch (p.kind) {
            case PieceKind::Comment: out += "<span class=\"cm\">"; break;
            case PieceKind::Literal: out += "<span class=\"st\">"; break;
            case PieceKind::Identifier: append_identifier(out, p.bytes, links, root); continue;
            case PieceKind::Number:
            case PieceKind::Text: append_text(out, p.bytes); continue;
        }
        append_text(out, p.bytes);
        out += "</span>";
    }
}

void TextRenderer::append_identifier(std::string& out, std::string_view name, const std::vector<LineLink>* links,
                                     std::string_view root) {
    if (links != nullptr) {
        // A definition wins over a call of the same name: the first match is taken, and a matching
        // definition replaces it. In "int f(void) { f(); }" both f's therefore get the
        // definition's link.
        const LineLink* found = nullptr;
        for (const LineLink& l : *links)
            if (l.name() == name && (found == nullptr || l.definition)) found = &l;
        if (found != nullptr) {
            append_line_link(out, root, model_.link_href(*found), text(name), found->definition ? "def" : "c");
            return;
        }
    }
    // Reached by names without a link; those linked above are not entered in the cross-reference.
    // Headers are left out because their pages carry no cross-reference data for the script.
    if (source_ != nullptr)
        if (const std::uint32_t number = model_.xref.find(name); number != analysis::XrefNameIndex::NONE) {
            out += "<var>";
            append_text(out, name);
            out += "</var>";
            if (used_.insert(number).second) used_names_.push_back(number);
            return;
        }
    append_text(out, name);
}

void TextRenderer::append_line_link(std::string& out, std::string_view root, const std::string& href,
                                    std::string_view name, std::string_view css_class) {
    // With the part "s/3.html", "s/3.html#L12" becomes "#L12", a jump within the page. The test
    // for '#' right after the name keeps a longer file name with the same beginning from matching.
    const bool here = !part_file_.empty() && href.size() > part_file_.size() && href.starts_with(part_file_) &&
                      href[part_file_.size()] == '#';
    if (here)
        append_link(out, "", std::string_view(href).substr(part_file_.size()), name, css_class);
    else
        append_link(out, root, href, name, css_class);
}

// Looks at the rest of this line only. Pieces of nothing but blanks are passed over; the first
// other piece decides, and it must be Text, so a comment between the name and "(" gives false.
bool TextRenderer::called_here(size_t k) const {
    for (size_t j = k + 1; j < pieces_.size(); ++j) {
        const std::string_view b = pieces_[j].bytes;
        const size_t at = b.find_first_not_of(" \t");
        if (at == std::string_view::npos) continue;
        return pieces_[j].kind == PieceKind::Text && b[at] == '(';
    }
    return false;
}

const LineLink* TextRenderer::definition_below(int number, std::string_view name) const {
    constexpr int DEFINITION_REACH = 8;
    if (source_ == nullptr) return nullptr;
    for (int n = number + 1; n <= number + DEFINITION_REACH; ++n) {
        auto it = source_->links.find(n);
        if (it == source_->links.end()) continue;
        for (const LineLink& l : it->second)
            if (l.definition && l.name() == name) return &l;
        return nullptr;
    }
    return nullptr;
}

// Beside an #if line: whether its first group is kept; beside #elif and
// #else likewise, with the condition of the group's #if; beside #endif
// the condition it closes.
void TextRenderer::note_group(std::string& out, int number, const LineDirective& d) {
    if (d.kind != DirectiveKind::If && d.kind != DirectiveKind::Elif && d.kind != DirectiveKind::Else &&
        d.kind != DirectiveKind::Endif)
        return;
    // An #else, #elif or #endif with no #if before it gets no note.
    if (open_.empty()) return;
    out += "<span class=\"cond\">";
    // The #if line already shows its own condition.
    if (d.kind != DirectiveKind::If) {
        append_escaped(out, open_.back().condition);
        out += " (line " + std::to_string(open_.back().line) + ")";
    }
    // The group's state is read from its first line, the one after the directive, which is
    // lines_[number] because numbers start at 1. The last line of the text has none after it.
    if (source_ != nullptr && d.kind != DirectiveKind::Endif && number < line_count()) {
        // append_directive has split the current line by now, so the lexer stands at the start of
        // the next one, as directive needs.
        const DirectiveKind next = lexer_.directive(lines_[static_cast<size_t>(number)]).kind;
        // When the next line already ends the group, no line of the group is there to show that it
        // was kept, so "kept" is not written.
        const bool empty_group = next == DirectiveKind::Elif || next == DirectiveKind::Else || next == DirectiveKind::Endif;
        if (left_out(number + 1))
            out += " &#183; left out";
        else if (!empty_group)
            out += " &#183; kept";
    }
    out += "</span>";
}

// {"files": {source: its name}, "pageLines": n, "uses": {name: its uses}},
// the names in byte order; each name's uses are made once for the run.
std::string TextRenderer::take_xref_json() {
    const analysis::XrefTree& xref = model_.xref;
    // Sorted before the uses are gathered, because uses[k] and used_names_[k] must speak of the
    // same name when the object is written.
    std::sort(used_names_.begin(), used_names_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return xref.name(a) < xref.name(b); });
    std::vector<const XrefUses*> uses;
    uses.reserve(used_names_.size());
    std::vector<int> sources;
    for (std::uint32_t number : used_names_) {
        // A reference into the run's cache, so keeping its address is enough.
        uses.push_back(&model_.xref_uses.of(model_, number));
        sources.insert(sources.end(), uses.back()->sources.begin(), uses.back()->sources.end());
    }
    // unique drops only neighbours, hence the sort: names with sources {3, 7} and {3} list 3 and 7
    // once each.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    std::string doc = "{\"files\":{";
    for (size_t k = 0; k < sources.size(); ++k) {
        if (k > 0) doc += ',';
        doc += '"';
        append_number(doc, sources[k]);
        doc += "\":";
        append_json_string(doc, model_.sources()[static_cast<size_t>(sources[k])].shown_file);
    }
    doc += "},\"pageLines\":";
    append_number(doc, LINES_PER_PAGE);
    doc += ",\"uses\":{";
    for (size_t k = 0; k < used_names_.size(); ++k) {
        if (k > 0) doc += ',';
        append_json_string(doc, text(xref.name(used_names_[k])));
        doc += ':';
        // Already JSON text, put in unchanged.
        doc += uses[k]->json;
    }
    doc += "}}";
    // The next part starts its own list, so a name used on two parts is carried by both pages.
    used_names_.clear();
    used_.clear();
    return doc;
}

// The links of a part to the others.
void append_part_links(std::string& out, const std::string& base, int part, int parts) {
    // A source that fits on one page needs no links.
    if (parts <= 1) return;
    out += "<nav class=\"parts\" aria-label=\"Parts of the source\">Part ";
    out += std::to_string(part + 1) + " of " + std::to_string(parts) + ":";
    for (int p = 0; p < parts; ++p) {
        out += ' ';
        if (p == part) {
            out += "<strong>" + std::to_string(p + 1) + "</strong>";
            continue;
        }
        // The parts lie in one directory, so the link drops the base's path up to its first '/'.
        // Parts count from 0 and are shown from 1.
        out += "<a href=\"" + part_file(base, p).substr(base.find('/') + 1) + "\">" + std::to_string(p + 1) + "</a>";
    }
    out += "</nav>\n";
}

// The #include lines of the source's own text with the page of the file each found.
std::unordered_map<int, std::string> source_include_links(const SiteModel& model, const SourceInfo& s) {
    std::unordered_map<int, std::string> links;
    for (const preprocessor::IncludeRecord& r : s.kept->includes) {
        // Deeper levels are includes made inside other files, whose line numbers would point at
        // the wrong lines here.
        if (r.level != 1 || r.found_path.empty()) continue;
        const std::string page = model.page_of_path(r.found_path);
        // If a line has several records, the first with a page is kept.
        if (!page.empty()) links.try_emplace(r.line, page);
    }
    return links;
}

}  // namespace

namespace {

// Adds nothing when there are no messages, so a source without any shows no empty box.
void append_messages(std::string& out, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    out += "<details class=\"msgs\"><summary>Check report: " + std::to_string(messages.size()) +
           (messages.size() == 1 ? " message" : " messages") + "</summary>\n<ul>\n";
    for (const std::string& m : messages) {
        out += "<li>";
        append_escaped(out, m);
        out += "</li>\n";
    }
    out += "</ul></details>\n";
}

}  // namespace

TextSummary write_source_pages(const SiteModel& model, int source, const std::vector<std::string>& messages,
                               std::string& out, SiteFiles& files) {
    const SourceInfo& s = model.sources()[static_cast<size_t>(source)];
    // Must stay alive and unchanged while renderer is used, which holds views into it.
    const std::string text = read_whole_file(s.kept->path);
    TextRenderer renderer(model, &s, text);
    renderer.set_include_links(source_include_links(model, s));
    const int lines = renderer.line_count();
    // Rounded up, and at least one, so that an empty source still gets a page. With 1000 lines a
    // page, 2500 lines would give 3499 / 1000 = 3 parts.
    const int parts = std::max(1, (lines + LINES_PER_PAGE - 1) / LINES_PER_PAGE);
    const std::string shown = model.shown(s.kept->name);
    for (int part = 0; part < parts; ++part) {
        const int first = part * LINES_PER_PAGE + 1;
        // The last part ends with the text; for an empty text this is 0, below first, and no line
        // is written.
        const int last = std::min(lines, (part + 1) * LINES_PER_PAGE);
        out.clear();
        // The page is about three times as long as its text.
        out.reserve(4096 + 3 * text.size() / static_cast<size_t>(parts));
        begin_page(out, shown, "../", "source");
        out += "<h1>";
        append_escaped(out, shown);
        out += "</h1>\n<p class=\"meta\">";
        append_escaped(out, model.site_text(s.kept->path));
        out += " &#183; " + std::to_string(lines) + " lines &#183; " + std::to_string(s.definitions) + " functions</p>\n";
        if (part == 0) append_messages(out, messages);
        append_part_links(out, s.base, part, parts);
        // Drops the first two characters of the base: "s/3" becomes "3".
        out += "<div class=\"src\" data-base=\"" + s.base.substr(2) + "\" data-first=\"" + std::to_string(first) +
               "\" data-last=\"" + std::to_string(last) + "\">\n";
        // Has to be set before the lines are appended, since links are compared with it as they
        // are written.
        renderer.set_part(part_file(s.base, part));
        renderer.append_lines(out, first, last, "../");
        out += "</div>\n";
        append_part_links(out, s.base, part, parts);
        // Taken once per part and after its lines, which are what fill the list of names.
        out += "<script type=\"application/json\" id=\"xref\">" + renderer.take_xref_json() + "</script>\n";
        end_page(out, "../");
        files.write(part_file(s.base, part), out);
    }
    // Read after the last part: groups and macros add up over all parts, while the line count is
    // filled in here.
    TextSummary summary = renderer.summary();
    summary.lines = lines;
    return summary;
}

TextSummary append_header_text(const SiteModel& model, const std::string& text,
                               std::unordered_map<int, std::string> include_links, std::string& out) {
    TextRenderer renderer(model, nullptr, text);
    renderer.set_include_links(std::move(include_links));
    // Appends to out and keeps what it holds, unlike write_source_pages. The header goes out as
    // one block, whatever its length.
    out += "<div class=\"src\">\n";
    renderer.append_lines(out, 1, renderer.line_count(), "../../");
    out += "</div>\n";
    TextSummary summary = renderer.summary();
    summary.lines = renderer.line_count();
    return summary;
}

}  // namespace quorix::site
