// Nodes and clusters come out in the order of the function list (by name)
// and the edges in the order of their first call in place order, so a run
// writes the same graph every time.
#include "exports/dot_export.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "common/format.hpp"
#include "exports/call_graph.hpp"
#include "exports/export_file.hpp"
#include "exports/export_text.hpp"
#include "platform/text_case.hpp"

namespace quorix::exports {

using analysis::FunctionEntry;

namespace {

// A DOT string: the text in double quotes, with '"' and '\' escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    // Conversion comes before escaping: the second byte of a Shift-JIS character can equal a
    // backslash, while in UTF-8 such a byte is always the character itself.
    for (char c : export_text(text)) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    return out + "\"";
}

constexpr const char* GRAPH_DEFAULTS =
    "  node [shape=box, fontname=\"sans-serif\", fontsize=10];\n"
    "  edge [fontname=\"sans-serif\", fontsize=9];\n";

}  // namespace

// Builds the text in two passes: nodes sorted into clusters by file, then calls merged into
// counted edges. Nodes are named "f" plus the graph's id, so functions of the same name stay
// separate.
std::string call_graph_dot(const RunContext& ctx, const CallGraph& graph) {
    // Maps a function to the depth compared with -t below; a function absent from it gets no node
    // and starts no edge.
    const auto reached = reachable_functions(ctx, graph);
    auto node = [&](const FunctionEntry* e) { return "f" + std::to_string(graph.id(e)); };
    auto node_line = [&](const FunctionEntry* e) {
        std::string tooltip = is_placeholder(e->definition_file)
                                  ? std::string("not defined in the run")
                                  : *e->definition_file + ":" + std::to_string(e->definition_line);
        std::string line = "    " + node(e) + " [label=" + quoted(e->name) + ", tooltip=" + quoted(tooltip);
        if (is_placeholder(e->definition_file)) line += ", style=dashed";
        return line + "];\n";
    };

    // The shown functions by the file of their definition, files in byte order.
    std::map<std::string, std::vector<const FunctionEntry*>> clusters;
    // Kept apart because a placeholder is no real file and must not become a cluster of its own.
    std::vector<const FunctionEntry*> undefined;
    for (const FunctionEntry* e : graph.functions()) {
        if (!reached.contains(e)) continue;
        if (is_placeholder(e->definition_file))
            undefined.push_back(e);
        else
            clusters[*e->definition_file].push_back(e);
    }

    std::string out = "digraph calls {\n  graph [rankdir=LR, newrank=true, fontname=\"sans-serif\"];\n";
    out += GRAPH_DEFAULTS;
    int cluster = 0;
    for (const auto& [file, functions] : clusters) {
        // Graphviz draws a subgraph as a box only when its name starts with "cluster", so the
        // prefix has to stay.
        out += "  subgraph cluster_" + std::to_string(cluster++) + " {\n    label=" + quoted(file) + ";\n";
        for (const FunctionEntry* e : functions) out += node_line(e);
        out += "  }\n";
    }
    // node_line indents by four spaces for use inside a cluster; outside one, two are cut off.
    for (const FunctionEntry* e : undefined) out += node_line(e).substr(2);

    // One edge per pair, in the order of its first call.
    std::vector<std::pair<const FunctionEntry*, const FunctionEntry*>> order;
    // Keyed by the ids of caller and callee. The map sorts by id, so order separately remembers
    // which pair was met first.
    std::map<std::pair<int, int>, int> counts;
    for (const Call& c : graph.calls()) {
        const FunctionEntry* caller = CallGraph::caller(c);
        // A call without a known caller has no node for an edge to start from.
        if (caller == nullptr) continue;
        auto from = reached.find(caller);
        // A caller at the depth limit keeps its node but its calls are not followed: with -t 3,
        // one reached at 3 starts no edge.
        if (from == reached.end() || from->second >= ctx.options.tree_depth) continue;
        const auto key = std::make_pair(graph.id(caller), graph.id(c.site->entry));
        // The old count is tested: three calls from one function to another see 0, 1 and 2, so the
        // pair is listed once and its count ends at 3.
        if (counts[key]++ == 0) order.emplace_back(caller, c.site->entry);
    }
    for (const auto& [caller, callee] : order) {
        const int count = counts[{graph.id(caller), graph.id(callee)}];
        out += "  " + node(caller) + " -> " + node(callee) + " [label=\"" + std::to_string(count) + "\"];\n";
    }
    return out + "}\n";
}

// Walks each source's flat include list and rebuilds the nesting from the levels. Header nodes and
// edges are shared by all sources, so a header included from several places is one node, and its
// own includes are not drawn twice.
std::string include_graph_dot(const RunContext& ctx, const KeptSources& sources) {
    std::string nodes;
    std::string edges;
    std::map<std::string, std::string> header_ids;  // key: found path, or "?" + name when not found
    struct Edge {
        std::string from, to;
        std::vector<int> lines;  // of its #include directives, each once
    };
    std::vector<Edge> edge_list;
    std::map<std::pair<std::string, std::string>, size_t> edge_index;

    auto header_node = [&](const preprocessor::IncludeRecord& r) {
        const bool found = !r.found_path.empty();
        const std::string path = found ? r.found_path : std::string();
        // The "?" keeps a name that was not found apart from a found path spelled the same way.
        const std::string key = found ? path : "?" + r.file_name;
        // The id is made before the insertion, so the first header is h0 and the next new one h1.
        // For a known key the new id is dropped and the stored one returned.
        auto [it, fresh] = header_ids.try_emplace(key, "h" + std::to_string(header_ids.size()));
        if (fresh) {
            // The name as written, in its own letters when the found path ends with it.
            std::string label = r.file_name;
            // The length test must come first, since the subtraction would wrap around for a path
            // shorter than the name. For STDIO.H found as /inc/stdio.h the label becomes stdio.h.
            if (found && path.size() >= label.size() &&
                platform::equal_ignoring_ascii_case(std::string_view(path).substr(path.size() - label.size()), label))
                label = path.substr(path.size() - label.size());
            nodes += "  " + it->second + " [label=" + quoted(label) + ", tooltip=" +
                     quoted(found ? path : std::string("not found")) + (found ? "" : ", style=dashed") + "];\n";
        }
        return it->second;
    };

    int source_number = 0;
    for (const KeptSource& s : sources.sources()) {
        const std::string id = "s" + std::to_string(source_number++);
        nodes += "  " + id + " [label=" + quoted(s.name) + ", tooltip=" + quoted(s.path) + ", style=bold];\n";
        std::vector<std::string> parents{id};  // parents[level - 1]
        for (const preprocessor::IncludeRecord& r : s.includes) {
            // At least 1, so that the resize below never removes the source itself from parents.
            const size_t level = static_cast<size_t>(std::max(r.level, 1));
            // Skipped before parents is touched, so the includers of the following shallower
            // records stay in place.
            if (r.level > ctx.options.tree_depth) continue;
            // Cuts the chain back to the includer of this record. For levels 1, 2, 2, 1 the chain
            // is cut to 1, 2, 2 and 1 entries, so both level 2 records hang under the first header
            // and the last one under the source. A jump in level hangs under the latest record.
            parents.resize(std::min(parents.size(), level));
            const std::string child = header_node(r);
            // The index holds a position in edge_list, which keeps the edges in the order they
            // were first met.
            auto [at, fresh] = edge_index.try_emplace({parents.back(), child}, edge_list.size());
            if (fresh) edge_list.push_back({parents.back(), child, {}});
            std::vector<int>& lines = edge_list[at->second].lines;
            // A header reached through several sources brings the same directive line again; it is
            // listed once.
            if (std::find(lines.begin(), lines.end(), r.line) == lines.end()) lines.push_back(r.line);
            parents.push_back(child);
        }
    }
    for (const Edge& e : edge_list) {
        std::string label;
        for (int line : e.lines) label += (label.empty() ? "" : ", ") + std::to_string(line);
        edges += "  " + e.from + " -> " + e.to + " [label=\"" + label + "\"];\n";
    }
    return "digraph includes {\n  graph [rankdir=LR, newrank=true, fontname=\"sans-serif\"];\n" + std::string(GRAPH_DEFAULTS) + nodes + edges + "}\n";
}

void write_call_graph(const RunContext& ctx, const CallGraph& graph) {
    const std::string& path = ctx.extended.dot_path;
    if (path.empty()) return;
    // Opened before the text is built, so an output that cannot be created ends the run before
    // that work is done.
    auto out = create_export(path);
    out->write(call_graph_dot(ctx, graph));
    close_export(*out, path);
}

void write_include_graph(const RunContext& ctx, const KeptSources& sources) {
    const std::string& path = ctx.extended.include_dot_path;
    if (path.empty()) return;
    auto out = create_export(path);
    out->write(include_graph_dot(ctx, sources));
    close_export(*out, path);
}

}  // namespace quorix::exports
