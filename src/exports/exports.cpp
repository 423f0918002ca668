/*
 * Runs the optional outputs in a fixed order over the finished results. The call graph is built
 * only when an output that needs it is asked for; the include graph comes last on either path.
 */
#include "exports/exports.hpp"

#include <set>
#include <string>

#include "exports/call_graph.hpp"
#include "exports/callers_report.hpp"
#include "exports/dot_export.hpp"
#include "exports/json_export.hpp"
#include "exports/metrics_csv.hpp"
#include "exports/tags_export.hpp"

namespace quorix::exports {

void write_exports(const RunContext& ctx, const analysis::FunctionTable& table, const analysis::XrefTree& xref_tree,
                   const KeptSources& sources, const metrics::MetricsList& metrics) {
    const ExtendedOptions& x = ctx.extended;
    write_metrics_csv(ctx, metrics);
    // The outputs that read the calls share one graph of them.
    if (x.callers || !x.json_path.empty() || !x.dot_path.empty() || !x.tags_path.empty() ||
        (!x.include_dot_path.empty() && ctx.options.mode(MODE_FUNCTION_LIST))) {
        const CallGraph graph(table);
        write_callers_report(ctx, graph);
        write_json(ctx, graph, xref_tree, sources, metrics);
        write_call_graph(ctx, graph);
        write_tags(ctx, graph, sources);
        if (ctx.options.mode(MODE_FUNCTION_LIST)) {
            // The sources that define what the call graph from the listed
            // functions shows.
            std::set<std::string> shown;
            // A function never defined adds no file, and the set names a source once however many
            // functions it defines.
            for (const auto& [e, distance] : reachable_functions(ctx, graph))
                for (const analysis::FunctionRecord* d : graph.definitions(e)) shown.insert(*d->file);
            write_include_graph(ctx, sources, &shown);
        } else {
            write_include_graph(ctx, sources);
        }
    } else {
        // Either no include graph is asked for and the call returns at once, or the null default
        // shows the sources unfiltered.
        write_include_graph(ctx, sources);
    }
}

}  // namespace quorix::exports
