// The Graphviz graphs of the run.
//
// --dot=FILE, the call graph: one node per definition of a function (a
// name defined in two programs of one tree is two nodes), labelled with
// its name and with the place of its name as tooltip, inside one cluster
// per file; one edge per calling and called node with the number of calls
// as external label (xlabel), a recursive call as an edge to itself (a call goes to the
// definition in the caller's file, else to the first).  With --dot-all
// the names called but never defined stand outside, dashed, and so do the
// function-like macros used (--modern), as ellipses.  With -f only the
// listed functions and what they reach within the -t depth are drawn;
// otherwise every definition is a root, as in the call tree.
//
// --include-dot=FILE, the include graph: one node per source (bold) and
// one per included file (by the path it was found under; a file that was
// not found is one dashed node per name), one edge per including and
// included file with the lines of its #include directives as label;
// includes nested deeper than the -t depth are left out.  The headers
// found in a folder of the [include] section stand as one node per folder
// (unless --include-dot-system).  With -f only the sources that define the
// functions the call graph shows are drawn.
//
// Both graphs ask Graphviz for its newer ranking (newrank), with which dot
// lays out large graphs with clusters that its older ranking refuses.
#pragma once

#include <set>
#include <string>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"
#include "exports/call_graph.hpp"
#include "exports/kept_sources.hpp"

namespace quorix::exports {

std::string call_graph_dot(const RunContext& ctx, const CallGraph& graph);
// shown_sources, when given, names the sources the include graph shows.
std::string include_graph_dot(const RunContext& ctx, const KeptSources& sources,
                              const std::set<std::string>* shown_sources = nullptr);

// Write the graphs to the files of --dot and --include-dot when given.
void write_call_graph(const RunContext& ctx, const CallGraph& graph);
void write_include_graph(const RunContext& ctx, const KeptSources& sources,
                         const std::set<std::string>* shown_sources = nullptr);

}  // namespace quorix::exports
