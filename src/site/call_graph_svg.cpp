#include "site/call_graph_svg.hpp"

#include <algorithm>
#include <set>

#include "site/html_text.hpp"
#include "site/site_model.hpp"


namespace quorix::site {

using analysis::FunctionEntry;

namespace {

// The callers (up) or callees (down) of the functions of level that no
// earlier level shows, in id order, at most GRAPH_LEVEL_LIMIT; the calls
// between shown functions go into edges.
std::vector<const FunctionEntry*> next_level(const exports::CallGraph& graph, const std::vector<const FunctionEntry*>& level,
                                             bool up, std::set<std::pair<int, int>>& edges,
                                             std::set<const FunctionEntry*>& seen) {
    auto other_of = [&](size_t call) {
        const exports::Call& c = graph.calls()[call];
        return up ? exports::CallGraph::caller(c) : c.site->entry;
    };
    std::vector<std::pair<int, const FunctionEntry*>> candidates;
    for (const FunctionEntry* f : level)
        for (size_t i : up ? graph.calls_to(f) : graph.calls_from(f))
            if (const FunctionEntry* other = other_of(i); other != nullptr && !seen.contains(other))
                candidates.emplace_back(graph.id(other), other);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    if (candidates.size() > GRAPH_LEVEL_LIMIT) candidates.resize(GRAPH_LEVEL_LIMIT);
    std::vector<const FunctionEntry*> out;
    for (auto [id, f] : candidates) out.push_back(f);
    const auto kept = [&](const FunctionEntry* other) {
        return seen.contains(other) || std::find(out.begin(), out.end(), other) != out.end();
    };
    for (const FunctionEntry* f : level)
        for (size_t i : up ? graph.calls_to(f) : graph.calls_from(f))
            if (const FunctionEntry* other = other_of(i); other != nullptr && kept(other))
                edges.insert({graph.id(up ? other : f), graph.id(up ? f : other)});
    seen.insert(out.begin(), out.end());
    return out;
}

std::string dot_string(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string neighbourhood_dot(const exports::CallGraph& graph, bool utf8, const FunctionEntry* e) {
    std::set<std::pair<int, int>> edges;
    std::set<const FunctionEntry*> seen{e};
    std::vector<const FunctionEntry*> shown{e};
    for (bool up : {true, false}) {
        std::vector<const FunctionEntry*> level{e};
        for (int depth = 0; depth < 2; ++depth) {
            level = next_level(graph, level, up, edges, seen);
            shown.insert(shown.end(), level.begin(), level.end());
        }
    }
    std::string dot = "digraph calls {\n";
    std::set<int> written;
    for (const FunctionEntry* f : shown) {
        const int id = graph.id(f);
        if (!written.insert(id).second) continue;
        dot += " n" + std::to_string(id) + " [label=" + dot_string(site_text(f->full_name(), utf8));
        if (f == e) dot += ", style=filled, fillcolor=\"#ffd978\", penwidth=2";
        dot += "];\n";
    }
    for (auto [from, to] : edges)
        if (written.contains(from) && written.contains(to))
            dot += " n" + std::to_string(from) + " -> n" + std::to_string(to) + ";\n";
    return dot + "}\n";
}

namespace {

// The attributes the style sheet gives instead, each with the element it
// stands on: the fonts and the text anchor, the black lines of the boxes
// and edges and the arrowheads' fill (the drawn function's box keeps its
// own colours).
struct DroppedAttribute {
    std::string_view element;
    std::string_view attribute;
};
constexpr DroppedAttribute DROPPED[] = {
    {"<text", " text-anchor=\"middle\""},
    {"<text", " font-family=\"Helvetica,sans-Serif\""},
    {"<text", " font-size=\"11.00\""},
    {"<polygon", " fill=\"none\" stroke=\"black\""},
    {"<polygon", " fill=\"black\" stroke=\"black\""},
    {"<path", " fill=\"none\" stroke=\"black\""},
};

// Sets kept to line without the attributes of DROPPED.
void drop_attributes(std::string_view line, std::string& kept) {
    kept.assign(line);
    for (const DroppedAttribute& d : DROPPED) {
        if (!line.starts_with(d.element)) continue;
        const size_t a = kept.find(d.attribute);
        if (a != std::string::npos) kept.erase(a, d.attribute.size());
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Appends text with every decimal number rounded to a whole one: the
// drawing's points are a point's size apart at most.
void append_rounded(std::string& out, std::string_view text) {
    constexpr size_t LONGEST = 15;  // digits of a whole part still rounded
    size_t i = 0;
    while (i < text.size()) {
        if (!is_digit(text[i]) || (i > 0 && (text[i - 1] == '.' || is_digit(text[i - 1])))) {
            out += text[i++];
            continue;
        }
        size_t j = i;
        long whole = 0;
        for (; j < text.size() && is_digit(text[j]); ++j)
            if (j - i < LONGEST) whole = whole * 10 + (text[j] - '0');
        if (j + 1 >= text.size() || text[j] != '.' || !is_digit(text[j + 1]) || j - i > LONGEST) {
            out.append(text.substr(i, j - i));
            i = j;
            continue;
        }
        if (text[j + 1] >= '5') ++whole;
        for (j += 1; j < text.size() && is_digit(text[j]); ++j) {
        }
        if (whole == 0 && !out.empty() && out.back() == '-') out.pop_back();
        out += std::to_string(whole);
        i = j;
    }
}

// Appends an element's line: its tag's numbers rounded, the text after
// the tag (a box's label) as dot wrote it.  kept is room to work in.
void append_element(std::string& out, std::string_view line, std::string& kept) {
    drop_attributes(line, kept);
    const size_t tag_end = std::min(kept.size(), kept.find('>'));
    append_rounded(out, std::string_view(kept).substr(0, tag_end));
    out.append(kept, tag_end);
}

// The link a node's box and label stand in, from its title (dot's name of
// the node, "n" and the function's id): to the function's page, relative
// to a function page.
std::string node_link(std::string_view title) {
    constexpr std::string_view OPEN = "<title>n", CLOSE = "</title>";
    const size_t close = title.find(CLOSE);
    if (!title.starts_with(OPEN) || close == std::string_view::npos || close == OPEN.size()) return "<a>\n";
    const std::string_view digits = title.substr(OPEN.size(), close - OPEN.size());
    int id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || id > 100000000) return "<a>\n";
        id = id * 10 + (c - '0');
    }
    return "<a xlink:href=\"../" + SiteModel::function_href(id).substr(2) + "\">\n";  // from f/K/ to f/L/N.html
}

}  // namespace

std::string trimmed_drawing(std::string_view drawing) {
    std::string out;
    const size_t svg = drawing.find("<svg");
    if (svg == std::string_view::npos) return out;
    out.reserve(drawing.size() / 2);
    enum class Group { None, Node, Edge } group = Group::None;
    std::string kept;
    size_t at = svg;
    while (at < drawing.size()) {
        size_t end = drawing.find('\n', at);
        end = end == std::string_view::npos ? drawing.size() : end + 1;
        std::string_view line = drawing.substr(at, end - at);
        at = end;
        if (line.starts_with("<!--")) continue;
        if (line.starts_with("<g id=\"node") || line.starts_with("<g id=\"edge")) {
            group = line.starts_with("<g id=\"node") ? Group::Node : Group::Edge;
            continue;
        }
        if (group != Group::None && (line.starts_with("<title>") || line.starts_with("</g>"))) {
            if (group == Group::Node) out += line.starts_with("<title>") ? node_link(line) : "</a>\n";
            if (line.starts_with("</g>")) group = Group::None;
            continue;
        }
        if (line.starts_with("<g id=\"page")) {
            out += "<g id=\"graph0\"";
            line.remove_prefix(std::min(line.size(), line.find("graph0\"") + 7));
        }
        append_element(out, line, kept);
    }
    return out;
}

bool stands_alone(const exports::CallGraph& graph, const FunctionEntry* e) {
    for (size_t i : graph.calls_to(e))
        if (exports::CallGraph::caller(graph.calls()[i]) != nullptr) return false;
    for (size_t i : graph.calls_from(e))
        if (graph.calls()[i].site->entry != nullptr) return false;
    return true;
}

bool has_graph(const exports::CallGraph& graph, const FunctionEntry* e) {
    return !graph.definitions(e).empty() && !stands_alone(graph, e);
}

std::vector<std::string> draw_range(const exports::CallGraph& graph, bool utf8, const DotRunner& dot, size_t first,
                                    size_t last) {
    std::vector<std::string> svg(last - first);
    std::string input;
    std::vector<size_t> drawn;  // the ids drawn, in order
    for (size_t i = first; i < last; ++i) {
        if (!has_graph(graph, graph.functions()[i])) continue;
        input += neighbourhood_dot(graph, utf8, graph.functions()[i]);
        drawn.push_back(i);
    }
    if (drawn.empty()) return svg;
    // A drawing's SVG is about nine times as long as its DOT text.
    const platform::ChildResult r = dot.draw(input, DRAWING_STYLE, input.size() * 10);
    if (!r.started || r.exit_status != 0) return svg;
    // Each drawing begins with its XML declaration.
    std::vector<size_t> starts;
    for (size_t at = r.output.find("<?xml"); at != std::string::npos; at = r.output.find("<?xml", at + 1))
        starts.push_back(at);
    if (starts.size() != drawn.size()) return svg;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : r.output.size();
        svg[drawn[k] - first] = trimmed_drawing(std::string_view(r.output).substr(starts[k], end - starts[k]));
    }
    return svg;
}

std::vector<std::pair<size_t, size_t>> graph_ranges(const exports::CallGraph& graph, unsigned threads) {
    const auto& functions = graph.functions();
    std::vector<bool> drawn(functions.size());
    size_t left = 0;
    for (size_t id = 0; id < functions.size(); ++id)
        if ((drawn[id] = has_graph(graph, functions[id]))) ++left;
    const size_t runs = std::max(1u, threads);
    const auto run_size = [&] { return std::clamp((left + runs - 1) / runs, MIN_DRAWINGS_PER_RUN, MAX_DRAWINGS_PER_RUN); };
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t first = 0, drawings = 0, size = run_size();
    for (size_t id = 0; id < functions.size(); ++id) {
        if (drawn[id]) ++drawings;
        if (drawings == size || id + 1 == functions.size()) {
            ranges.emplace_back(first, id + 1);
            first = id + 1;
            left -= drawings;
            drawings = 0;
            size = run_size();
        }
    }
    return ranges;
}

std::string inline_svg(const std::string& svg) {
    const size_t start = svg.find("<svg");
    return start == std::string::npos ? std::string() : svg.substr(start);
}

}  // namespace quorix::site
