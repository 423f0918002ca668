// Nodes and clusters come out in the order of the function list (by name)
// and the edges in the order of their first call in place order, so a run
// writes the same graph every time.
#include "exports/dot_export.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "common/format.hpp"
#include "exports/call_graph.hpp"
#include "exports/export_file.hpp"
#include "exports/export_text.hpp"
#include "platform/paths.hpp"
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

namespace {

// The nodes of the call graph: one per definition record (a name defined
// in two programs of one tree is two functions), one per function never
// defined and, with --modern, one per macro used, the last two with
// --dot-all only.
class CallNodes {
public:
    CallNodes(const CallGraph& graph) : graph_(graph) {}

    std::string of_definition(const analysis::FunctionRecord* d) const {
        const auto& list = graph_.definitions(d->entry);
        const size_t k = static_cast<size_t>(std::find(list.begin(), list.end(), d) - list.begin());
        return "f" + std::to_string(graph_.id(d->entry)) + (k == 0 ? "" : "_" + std::to_string(k));
    }
    // The node a call of e from file goes to: the definition in that file
    // when there is one, else the first in place order; or e's own node
    // when it is never defined.
    std::string of_callee(const FunctionEntry* e, const std::string& file) const {
        const auto& list = graph_.definitions(e);
        if (list.empty()) return "f" + std::to_string(graph_.id(e));
        for (const analysis::FunctionRecord* d : list)
            if (*d->file == file) return of_definition(d);
        return of_definition(list.front());
    }

private:
    const CallGraph& graph_;
};

std::string definition_node_line(const CallNodes& nodes, const analysis::FunctionRecord* d) {
    const std::string tooltip = *d->file + ":" + std::to_string(name_line(*d));
    return "    " + nodes.of_definition(d) + " [label=" + quoted(d->entry->full_name()) + ", tooltip=" +
           quoted(tooltip) + "];\n";
}

// One edge per pair of nodes, in the order of its first call, with the
// number of calls as an external label: dot places those after the
// layout, where a label proper would be laid out as a node of its own
// (the whole Lua graph takes seconds so, and near a minute with labels).
struct EdgeList {
    std::vector<std::pair<std::string, std::string>> order;
    std::map<std::pair<std::string, std::string>, int> counts;
    void add(const std::string& from, const std::string& to) {
        if (counts[{from, to}]++ == 0) order.emplace_back(from, to);
    }
    std::string text() const {
        std::string out;
        for (const auto& key : order)
            out += "  " + key.first + " -> " + key.second + " [xlabel=\"" + std::to_string(counts.at(key)) + "\"];\n";
        return out;
    }
};

// The macros used in the bodies of shown functions, one node each (in the
// order of their first use), with an edge from each function that uses one.
std::string macro_nodes(const CallGraph& graph, const std::unordered_map<const FunctionEntry*, int>& reached,
                        const CallNodes& nodes, EdgeList& edges) {
    std::string out;
    std::map<std::string, std::string> ids;
    for (const analysis::MacroUse& u : graph.table().macro_uses()) {
        if (u.definition == nullptr || !reached.contains(u.definition->entry)) continue;
        auto [it, fresh] = ids.try_emplace(u.name, "m" + std::to_string(ids.size()));
        if (fresh)
            out += "  " + it->second + " [label=" + quoted(u.name) +
                   ", tooltip=\"macro\", shape=ellipse, style=dashed];\n";
        edges.add(nodes.of_definition(u.definition), it->second);
    }
    return out;
}

}  // namespace

std::string call_graph_dot(const RunContext& ctx, const CallGraph& graph) {
    const auto reached = reachable_functions(ctx, graph);
    const bool all = ctx.extended.dot_all;
    const CallNodes nodes(graph);

    // The shown definitions by their file, files in byte order.
    std::map<std::string, std::vector<const analysis::FunctionRecord*>> clusters;
    std::vector<const FunctionEntry*> undefined;
    for (const FunctionEntry* e : graph.functions()) {
        if (!reached.contains(e)) continue;
        if (graph.definitions(e).empty()) {
            if (all) undefined.push_back(e);
            continue;
        }
        for (const analysis::FunctionRecord* d : graph.definitions(e)) clusters[*d->file].push_back(d);
    }

    std::string out = "digraph calls {\n  graph [rankdir=LR, newrank=true, fontname=\"sans-serif\"];\n";
    out += GRAPH_DEFAULTS;
    int cluster = 0;
    for (const auto& [file, definitions] : clusters) {
        out += "  subgraph cluster_" + std::to_string(cluster++) + " {\n    label=" + quoted(file) + ";\n";
        for (const analysis::FunctionRecord* d : definitions) out += definition_node_line(nodes, d);
        out += "  }\n";
    }
    for (const FunctionEntry* e : undefined)
        out += "  f" + std::to_string(graph.id(e)) + " [label=" + quoted(e->full_name()) +
               ", tooltip=\"not defined in the run\", style=dashed];\n";

    EdgeList edges;
    for (const Call& c : graph.calls()) {
        const FunctionEntry* caller = CallGraph::caller(c);
        if (caller == nullptr) continue;
        auto from = reached.find(caller);
        if (from == reached.end() || from->second >= ctx.options.tree_depth) continue;
        const FunctionEntry* callee = c.site->entry;
        if (!all && graph.definitions(callee).empty()) continue;
        edges.add(nodes.of_definition(c.definition), nodes.of_callee(callee, *c.site->file));
    }
    if (all) out += macro_nodes(graph, reached, nodes, edges);
    return out + edges.text() + "}\n";
}

namespace {

// The folders of the configuration's [include] section, as host paths
// ending with '/': the headers found in them are the system's.
std::vector<std::string> system_folders(const RunContext& ctx) {
    std::vector<std::string> folders;
    for (const std::string& core : ctx.include_paths) {
        std::string folder = platform::host_path(core);
        if (folder.empty()) continue;
        if (folder.back() != '/') folder.push_back('/');
        folders.push_back(std::move(folder));
    }
    return folders;
}

// The system folder a found path lies in, or empty.
std::string system_folder_of(const std::vector<std::string>& folders, const std::string& path) {
    for (const std::string& folder : folders)
        if (path.starts_with(folder)) return folder;
    return {};
}

}  // namespace

std::string include_graph_dot(const RunContext& ctx, const KeptSources& sources,
                              const std::set<std::string>* shown_sources) {
    std::string nodes;
    std::string edges;
    // key: found path, a system folder ("/" + folder), or "?" + name when not found
    std::map<std::string, std::string> header_ids;
    struct Edge {
        std::string from, to;
        std::vector<int> lines;  // of its #include directives, each once
    };
    std::vector<Edge> edge_list;
    std::map<std::pair<std::string, std::string>, size_t> edge_index;
    const std::vector<std::string> folders = ctx.extended.include_dot_system ? std::vector<std::string>{}
                                                                             : system_folders(ctx);

    auto header_node = [&](const preprocessor::IncludeRecord& r) {
        const bool found = !r.found_path.empty();
        const std::string path = found ? r.found_path : std::string();
        const std::string folder = found ? system_folder_of(folders, path) : std::string();
        const std::string key = !folder.empty() ? "/" + folder : found ? path : "?" + r.file_name;
        auto [it, fresh] = header_ids.try_emplace(key, "h" + std::to_string(header_ids.size()));
        if (fresh && !folder.empty()) {
            nodes += "  " + it->second + " [label=" + quoted(folder) + ", tooltip=\"system headers\", shape=folder];\n";
        } else if (fresh) {
            // The name as written, in its own letters when the found path ends with it.
            std::string label = r.file_name;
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
        if (shown_sources != nullptr && !shown_sources->contains(s.name)) continue;
        nodes += "  " + id + " [label=" + quoted(s.name) + ", tooltip=" + quoted(s.path) + ", style=bold];\n";
        std::vector<std::string> parents{id};  // parents[level - 1]
        for (const preprocessor::IncludeRecord& r : s.includes) {
            const size_t level = static_cast<size_t>(std::max(r.level, 1));
            if (r.level > ctx.options.tree_depth) continue;
            parents.resize(std::min(parents.size(), level));
            const std::string child = header_node(r);
            // A system header including another of its folder: no edge.
            if (child != parents.back()) {
                auto [at, fresh] = edge_index.try_emplace({parents.back(), child}, edge_list.size());
                if (fresh) edge_list.push_back({parents.back(), child, {}});
                std::vector<int>& lines = edge_list[at->second].lines;
                if (std::find(lines.begin(), lines.end(), r.line) == lines.end()) lines.push_back(r.line);
            }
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

void write_include_graph(const RunContext& ctx, const KeptSources& sources, const std::set<std::string>* shown) {
    const std::string& path = ctx.extended.include_dot_path;
    if (path.empty()) return;
    auto out = create_export(path);
    out->write(include_graph_dot(ctx, sources, shown));
    close_export(*out, path);
}

}  // namespace quorix::exports
