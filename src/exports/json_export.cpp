// The document is built with nlohmann::ordered_json, so its members come out
// in the order docs/json-schema.md lists them.  Every text goes through
// export_text, so the document is UTF-8 whatever bytes the sources held.
#include "exports/json_export.hpp"

#include <cstdint>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/messages.hpp"
#include "exports/call_graph.hpp"
#include "exports/export_file.hpp"
#include "exports/export_text.hpp"
#include "metrics/metrics_lookup.hpp"

namespace quorix::exports {

using analysis::FunctionEntry;
using analysis::FunctionRecord;
using Json = nlohmann::ordered_json;

namespace {

// A file of a place, or null for the placeholder.
Json file_of(const std::string* file) { return is_placeholder(file) ? Json(nullptr) : Json(export_text(*file)); }
// The file decides here too, not the number, so the file and line of one place are null together.
Json line_of(const std::string* file, int line) { return is_placeholder(file) ? Json(nullptr) : Json(line); }

// The include list (the pre-order of the tree) as nested arrays.
Json include_tree(const preprocessor::IncludeList& list) {
    Json root = Json::array();
    // The pointers stay valid because a push moves only the elements of the array it goes into,
    // and every pointer into those elements has been popped by then. Root itself stays put while
    // its elements move.
    std::vector<Json*> open{&root};  // open[level - 1]: the array of that level
    for (const preprocessor::IncludeRecord& r : list) {
        // Raising the level to at least 1 keeps root from being popped, so open is never empty.
        // With levels 1, 2, 2, 1 the third record pops the second one's array and joins it under
        // the first, and the fourth pops back to root.
        const size_t level = static_cast<size_t>(std::max(r.level, 1));
        // A level deeper than one below its parent hangs under the last record.
        while (open.size() > level) open.pop_back();
        Json& into = *open.back();
        Json node;
        node["name"] = export_text(r.file_name);
        node["line"] = r.line;
        node["level"] = r.level;
        node["found"] = r.found_path.empty() ? Json(nullptr) : Json(export_text(r.found_path));
        node["includes"] = Json::array();
        into.push_back(std::move(node));
        // Take the address only after the push: node has been moved from, and the array that later
        // records fill is the one inside the parent. The member was set above, so this lookup adds
        // nothing.
        open.push_back(&into.back()["includes"]);
    }
    return root;
}

Json conditional_groups(const ConditionalGroups& groups) {
    Json out = Json::array();
    for (const ConditionalGroup& g : groups) {
        Json group;
        group["line"] = g.line;
        group["level"] = g.level;
        group["branches"] = g.branches;
        group["end"] = g.end_line == 0 ? Json(nullptr) : Json(g.end_line);
        out.push_back(std::move(group));
    }
    return out;
}

Json source_list(const KeptSources& sources) {
    // Starting from an array makes a run without sources give [], where a default Json would come
    // out as null. The other lists here start the same way.
    Json out = Json::array();
    for (const KeptSource& s : sources.sources()) {
        Json source;
        source["name"] = export_text(s.name);
        source["path"] = export_text(s.path);
        // Null says that the list was not kept for this source; an empty array says that it was
        // kept and held nothing.
        source["includes"] = s.includes_kept ? include_tree(s.includes) : Json(nullptr);
        source["conditionals"] = s.conditionals_kept ? conditional_groups(s.conditionals) : Json(nullptr);
        out.push_back(std::move(source));
    }
    return out;
}

// The line of the name of the definition at the entry's definition place.
Json definition_name_line(const CallGraph& graph, const FunctionEntry& e) {
    // The file is matched by pointer, not by its text, so a record fits only when it shares the
    // entry's string. With no fitting record, as for a function never defined, the result is null.
    for (const FunctionRecord* d : graph.definitions(&e))
        if (d->file == e.definition_file && d->line == e.definition_line) return name_line(*d);
    return nullptr;
}

// The figures of one definition, or null when the walk left it before its
// body.
Json metrics_of(const metrics::FunctionMetrics* m) {
    if (m == nullptr) return Json(nullptr);
    // nlohmann makes an object of a braced list only when every element is a pair starting with a
    // string; one element of another shape would turn the whole list into an array.
    return {{"first_line", m->first_line}, {"last_line", m->last_line},   {"lines", m->lines},
            {"statements", m->statements}, {"max_brace_depth", m->max_depth}, {"parameters", m->parameters},
            {"complexity", m->complexity}, {"fan_in", m->fan_in},         {"fan_out", m->fan_out},
            {"max_if_depth", m->max_if_depth}};
}

Json function_list(const CallGraph& graph, metrics::MetricsLookup& figures) {
    Json out = Json::array();
    for (const FunctionEntry* e : graph.functions()) {
        Json f;
        // This id is what "caller" and "callee" refer to in the other lists, so they must all be
        // built from the same graph.
        f["id"] = graph.id(e);
        f["name"] = export_text(e->full_name());
        f["file"] = file_of(e->definition_file);
        f["line"] = line_of(e->definition_file, e->definition_line);
        f["name_line"] = definition_name_line(graph, *e);
        // The test guards the dereference of prototype_file, since only the chosen branch is
        // evaluated.
        f["prototype"] = has_own_prototype(*e) ? Json{{"file", export_text(*e->prototype_file)},
                                                      {"line", e->prototype_line},
                                                      {"name_line", prototype_name_line(*e)}}
                                               : Json(nullptr);
        f["file_local"] = e->file_local;
        Json definitions = Json::array();
        // One name can have several definitions; each gets its own figures, looked up by file,
        // line and the plain name, while "name" above holds full_name().
        for (const FunctionRecord* d : graph.definitions(e))
            definitions.push_back({{"file", export_text(*d->file)},
                                   {"line", d->line},
                                   {"name_line", name_line(*d)},
                                   {"file_local", d->file_local},
                                   {"metrics", metrics_of(figures.take(*d->file, d->line, e->name))}});
        f["definitions"] = std::move(definitions);
        Json called_by = Json::array();
        // calls_to gives indexes into calls(), so these are the same calls as in call_list,
        // grouped by callee. One without a calling function stays listed with a null caller, where
        // the DOT graph drops it.
        for (size_t i : graph.calls_to(e)) {
            const Call& c = graph.calls()[i];
            const FunctionEntry* caller = CallGraph::caller(c);
            called_by.push_back({{"caller", caller == nullptr ? Json(nullptr) : Json(graph.id(caller))},
                                 {"file", export_text(*c.site->file)},
                                 {"line", c.site->line}});
        }
        f["called_by"] = std::move(called_by);
        out.push_back(std::move(f));
    }
    return out;
}

Json call_list(const CallGraph& graph) {
    Json out = Json::array();
    for (const Call& c : graph.calls()) {
        const FunctionEntry* caller = CallGraph::caller(c);
        // "depth" carries the site's kind field unchanged; it is not worked out from the graph.
        out.push_back({{"caller", caller == nullptr ? Json(nullptr) : Json(graph.id(caller))},
                       {"callee", graph.id(c.site->entry)},
                       {"file", export_text(*c.site->file)},
                       {"line", c.site->line},
                       {"depth", c.site->kind}});
    }
    return out;
}

Json macro_use_list(const CallGraph& graph, const analysis::FunctionTable& table) {
    Json out = Json::array();
    for (const analysis::MacroUse& u : table.macro_uses()) {
        const bool held = u.definition != nullptr;
        // The id is that of the function entry, so uses in two definitions of one name show the
        // same caller. A use outside a recorded definition has null.
        out.push_back({{"name", export_text(u.name)},
                       {"caller", held ? Json(graph.id(u.definition->entry)) : Json(nullptr)},
                       {"file", export_text(*u.file)},
                       {"line", u.line}});
    }
    return out;
}

Json declaration_list(const analysis::FunctionTable& table) {
    Json out = Json::array();
    for (const analysis::SourceName& n : table.source_names())
        out.push_back({{"name", export_text(n.declared.name)},
                       {"kind", declared_kind_name(n.declared.kind)},
                       {"file", export_text(*n.file)},
                       {"line", n.declared.line},
                       {"file_local", n.declared.file_local}});
    return out;
}

Json identifier_list(const analysis::XrefTree& tree) {
    Json out = Json::array();
    for (std::uint32_t number : tree.names_in_order()) {
        Json uses = Json::array();
        // The lines are copied into a vector inside the callback, so the document keeps nothing
        // that points into the tree's storage.
        tree.for_each_place(number, [&uses](const std::string& file, std::span<const int> lines) {
            uses.push_back({{"file", export_text(file)}, {"lines", Json(std::vector<int>(lines.begin(), lines.end()))}});
        });
        out.push_back({{"name", export_text(tree.name(number))}, {"uses", std::move(uses)}});
    }
    return out;
}

}  // namespace

std::string run_document(const RunContext& ctx, const CallGraph& graph, const analysis::XrefTree& xref_tree,
                         const KeptSources& sources, const metrics::MetricsList& metrics) {
    const RunOptions& o = ctx.options;
    metrics::MetricsLookup figures(metrics);
    Json doc;
    doc["format"] = "quorix-run";
    doc["version"] = JSON_FORMAT_VERSION;
    doc["program"] = {{"name", "QUORIX"}, {"version", QUORIX_VERSION}};
    // These flags come from the options, not from the lists below, so a reader can tell a list
    // that is empty because its output was off from one that found nothing.
    doc["contents"] = {{"functions", o.output(FUNCTION_OUTPUTS)},
                       {"identifiers", o.output(OUT_XREF)},
                       {"includes", o.output(WORK_FILE_OUTPUTS)},
                       {"conditionals", o.output(OUT_CONDITIONALS)}};
    doc["sources"] = source_list(sources);
    doc["functions"] = function_list(graph, figures);
    doc["calls"] = call_list(graph);
    doc["macro_uses"] = macro_use_list(graph, graph.table());
    doc["declarations"] = declaration_list(graph.table());
    doc["identifiers"] = identifier_list(xref_tree);
    // With its default settings dump() throws on a string that is not valid UTF-8, so a name or
    // path added to the document must pass through export_text first.
    return doc.dump(2) + "\n";
}

void write_json(const RunContext& ctx, const CallGraph& graph, const analysis::XrefTree& xref_tree,
                const KeptSources& sources, const metrics::MetricsList& metrics) {
    const std::string& path = ctx.extended.json_path;
    if (path.empty()) return;
    auto out = create_export(path);
    // The file is created before the document is built, so a path that cannot be opened ends the
    // run before that work is done.
    out->write(run_document(ctx, graph, xref_tree, sources, metrics));
    close_export(*out, path);
}

}  // namespace quorix::exports
