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
    std::string dot = "digraph calls {\n rankdir=LR;\n node [shape=box, style=filled, fillcolor=\"#f4f4f4\", "
                      "fontname=\"Helvetica\", fontsize=11, height=0.3];\n edge [color=\"#777777\"];\n";
    std::set<int> written;
    for (const FunctionEntry* f : shown) {
        const int id = graph.id(f);
        if (!written.insert(id).second) continue;
        dot += " n" + std::to_string(id) + " [label=" + dot_string(site_text(f->full_name(), utf8)) + ", URL=\"../" +
               SiteModel::function_href(id).substr(2) + "\"";  // from f/K/ to f/L/N.html
        if (f == e) dot += ", fillcolor=\"#ffd978\", penwidth=2";
        dot += "];\n";
    }
    for (auto [from, to] : edges)
        if (written.contains(from) && written.contains(to))
            dot += " n" + std::to_string(from) + " -> n" + std::to_string(to) + ";\n";
    return dot + "}\n";
}

namespace {

// The line without the attributes the style sheet gives instead: the
// fonts, the node boxes' and edges' colours (the drawn function's box keeps
// its own), the text anchor, and the link titles that repeat the text.
std::string without_attributes(std::string_view line) {
    static constexpr std::string_view DROPPED[] = {
        " font-family=\"Helvetica,sans-Serif\"", " font-size=\"11.00\"", " text-anchor=\"middle\"",
        " fill=\"#f4f4f4\" stroke=\"black\"", " fill=\"none\" stroke=\"#777777\"",
        " fill=\"#777777\" stroke=\"#777777\""};
    std::string out(line);
    for (std::string_view attribute : DROPPED)
        for (size_t a = out.find(attribute); a != std::string::npos; a = out.find(attribute, a)) out.erase(a, attribute.size());
    for (size_t a = out.find(" xlink:title=\""); a != std::string::npos; a = out.find(" xlink:title=\"", a)) {
        const size_t close = out.find('"', a + 14);
        out.erase(a, close == std::string::npos ? std::string::npos : close + 1 - a);
    }
    return out;
}

// Appends line with every decimal number rounded to a whole one: the
// drawing's points are a point's size apart at most.
void append_rounded(std::string& out, std::string_view line) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        const bool starts_number =
            (c >= '0' && c <= '9') && (i == 0 || !((line[i - 1] >= '0' && line[i - 1] <= '9') || line[i - 1] == '.'));
        if (!starts_number) {
            out += c;
            ++i;
            continue;
        }
        size_t j = i;
        while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
        if (j + 1 < line.size() && line[j] == '.' && line[j + 1] >= '0' && line[j + 1] <= '9') {
            long whole = std::stol(std::string(line.substr(i, j - i)));
            size_t k = j + 1;
            const bool up = line[k] >= '5';
            while (k < line.size() && line[k] >= '0' && line[k] <= '9') ++k;
            const bool negative = !out.empty() && out.back() == '-';
            whole += up ? 1 : 0;
            if (negative && whole == 0) out.pop_back();
            out += std::to_string(whole);
            i = k;
        } else {
            out.append(line.substr(i, j - i));
            i = j;
        }
    }
}

// A drawing without what a page has no use for: the comments, the titles
// and ids naming dot's own node names, the group around each link, the
// link titles that repeat the node's text, the groups around each node
// and edge, and the fonts, which the style
// sheet gives.  The graph keeps one id, "graph0" (dot names the graph of
// every drawing after the first of a run "page0,1_graph0").
std::string trimmed_drawing(std::string_view drawing) {
    std::string out;
    out.reserve(drawing.size());
    size_t at = 0;
    bool after_link = false;
    bool group_left_out = false;  // the <g> of a node or edge was left out, its </g> is to come
    while (at < drawing.size()) {
        size_t end = drawing.find('\n', at);
        end = end == std::string_view::npos ? drawing.size() : end + 1;
        std::string_view line = drawing.substr(at, end - at);
        at = end;
        if (line.starts_with("<!--") || (line.starts_with("<title>n") && line.find("</title>") != line.npos)) continue;
        if ((after_link || group_left_out) && line.starts_with("</g>")) {
            if (after_link)
                after_link = false;
            else
                group_left_out = false;
            continue;
        }
        after_link = line.starts_with("</a>");
        if (line.starts_with("<g id=\"page")) {
            out += "<g id=\"graph0\"";
            line.remove_prefix(std::min(line.size(), line.find("graph0\"") + 7));
        } else if (line.starts_with("<g id=\"node") || line.starts_with("<g id=\"edge")) {
            group_left_out = true;
            continue;
        } else if (line.starts_with("<g id=\"a_")) {
            line.remove_prefix(line.find('>') + 1);
        }
        std::string kept = without_attributes(line);
        append_rounded(out, kept);
    }
    return out;
}

}  // namespace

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
    const platform::ChildResult r = dot.draw(input, input.size() * 10);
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
    size_t all = 0;
    for (size_t id = 0; id < functions.size(); ++id)
        if ((drawn[id] = has_graph(graph, functions[id]))) ++all;
    const size_t runs = 2 * std::max(1u, threads);
    const size_t per_run = std::clamp((all + runs - 1) / runs, MIN_DRAWINGS_PER_RUN, MAX_DRAWINGS_PER_RUN);
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t first = 0, drawings = 0;
    for (size_t id = 0; id < functions.size(); ++id) {
        if (drawn[id]) ++drawings;
        if (drawings == per_run || id + 1 == functions.size()) {
            ranges.emplace_back(first, id + 1);
            first = id + 1;
            drawings = 0;
        }
    }
    return ranges;
}

std::string inline_svg(const std::string& svg) {
    const size_t start = svg.find("<svg");
    return start == std::string::npos ? std::string() : svg.substr(start);
}

}  // namespace quorix::site
