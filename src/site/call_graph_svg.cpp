#include "site/call_graph_svg.hpp"

#include <algorithm>
#include <atomic>
#include <tuple>
#include <set>
#include <thread>

#include "platform/child_process.hpp"

namespace quorix::site {

using analysis::FunctionEntry;

namespace {

// The callers (up) or callees (down) of the functions of level that no
// earlier level shows, in id order, at most GRAPH_LEVEL_LIMIT; the calls
// between shown functions go into edges.
std::vector<const FunctionEntry*> next_level(const SiteModel& model, const std::vector<const FunctionEntry*>& level,
                                             bool up, std::set<std::pair<int, int>>& edges,
                                             std::set<const FunctionEntry*>& seen) {
    std::set<std::pair<int, const FunctionEntry*>> candidates;
    std::vector<std::tuple<int, int, const FunctionEntry*>> calls_seen;
    for (const FunctionEntry* f : level) {
        for (size_t i : up ? model.graph.calls_to(f) : model.graph.calls_from(f)) {
            const exports::Call& c = model.graph.calls()[i];
            const FunctionEntry* other = up ? exports::CallGraph::caller(c) : c.site->entry;
            if (other == nullptr) continue;
            calls_seen.emplace_back(model.graph.id(up ? other : f), model.graph.id(up ? f : other), other);
            if (!seen.contains(other)) candidates.insert({model.graph.id(other), other});
        }
    }
    std::vector<const FunctionEntry*> out;
    for (auto [id, f] : candidates) {
        if (out.size() == GRAPH_LEVEL_LIMIT) break;
        out.push_back(f);
    }
    const std::set<const FunctionEntry*> kept(out.begin(), out.end());
    for (auto [from, to, other] : calls_seen)
        if (seen.contains(other) || kept.contains(other)) edges.insert({from, to});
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

std::string neighbourhood_dot(const SiteModel& model, const FunctionEntry* e) {
    std::set<std::pair<int, int>> edges;
    std::set<const FunctionEntry*> seen{e};
    std::vector<const FunctionEntry*> shown{e};
    for (bool up : {true, false}) {
        std::vector<const FunctionEntry*> level{e};
        for (int depth = 0; depth < 2; ++depth) {
            level = next_level(model, level, up, edges, seen);
            shown.insert(shown.end(), level.begin(), level.end());
        }
    }
    std::string dot = "digraph calls {\n rankdir=LR;\n node [shape=box, style=\"rounded,filled\", fillcolor=\"#f4f4f4\", "
                      "fontname=\"Helvetica\", fontsize=11, target=\"_top\"];\n edge [color=\"#777777\"];\n";
    std::set<int> written;
    for (const FunctionEntry* f : shown) {
        const int id = model.graph.id(f);
        if (!written.insert(id).second) continue;
        dot += " n" + std::to_string(id) + " [label=" + dot_string(model.site_text(f->name)) + ", URL=\"" +
               std::to_string(id) + ".html\"";
        if (f == e) dot += ", fillcolor=\"#ffd978\", penwidth=2";
        dot += "];\n";
    }
    for (auto [from, to] : edges)
        if (written.contains(from) && written.contains(to))
            dot += " n" + std::to_string(from) + " -> n" + std::to_string(to) + ";\n";
    return dot + "}\n";
}

namespace {

// The drawings of one run of dot over the graphs of ids first to last.
void draw_range(const SiteModel& model, size_t first, size_t last, std::vector<std::string>& svg) {
    std::string input;
    for (size_t i = first; i < last; ++i) input += neighbourhood_dot(model, model.graph.functions()[i]);
    const platform::ChildResult r = platform::run_child("dot", {"-Tsvg"}, input);
    if (!r.started || r.exit_status != 0) return;
    // Each drawing begins with its XML declaration.
    std::vector<size_t> starts;
    for (size_t at = r.output.find("<?xml"); at != std::string::npos; at = r.output.find("<?xml", at + 1))
        starts.push_back(at);
    if (starts.size() != last - first) return;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : r.output.size();
        std::string drawing = r.output.substr(starts[k], end - starts[k]);
        // dot names the graph of every drawing after its first "page0,1_graph0":
        // all are named alike, wherever they stood in the run.
        const size_t id = drawing.find("<g id=\"page");
        const size_t graph = id == std::string::npos ? id : drawing.find("_graph", id);
        if (graph != std::string::npos) drawing.erase(id + 7, graph + 1 - (id + 7));
        svg[first + k] = std::move(drawing);
    }
}

}  // namespace

GraphDrawings draw_call_graphs(const SiteModel& model, unsigned jobs) {
    GraphDrawings d;
    if (!platform::program_on_path("dot")) {
        d.missing_reason = "Graphviz (the dot program) was not found on PATH when the site was written.";
        return d;
    }
    const size_t count = model.graph.functions().size();
    d.svg.assign(count, std::string());
    constexpr size_t GRAPHS_PER_RUN = 2000;
    std::vector<std::pair<size_t, size_t>> ranges;
    for (size_t first = 0; first < count; first += GRAPHS_PER_RUN)
        ranges.emplace_back(first, std::min(count, first + GRAPHS_PER_RUN));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < ranges.size(); i = next++) draw_range(model, ranges[i].first, ranges[i].second, d.svg);
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < std::max(1u, jobs) && t < ranges.size(); ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    d.drawn = true;
    return d;
}

std::string inline_svg(const std::string& svg) {
    const size_t start = svg.find("<svg");
    return start == std::string::npos ? std::string() : svg.substr(start);
}

}  // namespace quorix::site
