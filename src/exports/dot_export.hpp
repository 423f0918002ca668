// The Graphviz graphs of the run.
//
// --dot=FILE, the call graph: one node per function that is defined or
// called, labelled with its name and with its definition place as tooltip,
// inside one cluster per file of definition (functions never defined stand
// outside, dashed); one edge per calling and called function with the
// number of calls as label, a recursive call as an edge to itself.  With
// -f only the listed functions and what they reach within the -t depth are
// drawn; otherwise every definition is a root, as in the call tree, and
// the graph holds every call.
//
// --include-dot=FILE, the include graph: one node per source (bold) and
// one per included file (by the path it was found under; a file that was
// not found is one dashed node per name), one edge per including and
// included file with the lines of its #include directives as label;
// includes nested deeper than the -t depth are left out.
//
// Both graphs ask Graphviz for its newer ranking (newrank), with which dot
// lays out large graphs with clusters that its older ranking refuses.
#pragma once

#include <string>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"
#include "exports/call_graph.hpp"
#include "exports/kept_sources.hpp"

namespace quorix::exports {

std::string call_graph_dot(const RunContext& ctx, const CallGraph& graph);
std::string include_graph_dot(const RunContext& ctx, const KeptSources& sources);

// Write the graphs to the files of --dot and --include-dot when given.
void write_call_graph(const RunContext& ctx, const CallGraph& graph);
void write_include_graph(const RunContext& ctx, const KeptSources& sources);

}  // namespace quorix::exports
