// --json=FILE: the run as one JSON document, for other programs.  It holds
// the sources (each with its include tree and its #if groups), the
// functions, every call with the function that makes it, and the
// identifiers with their files and lines, all read from the results the
// reports are written from.  docs/json-schema.md describes it; "version"
// grows when a field changes its meaning or goes.
#pragma once

#include <string>

#include "analysis/function_table.hpp"
#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"
#include "exports/call_graph.hpp"
#include "exports/kept_sources.hpp"
#include "metrics/function_metrics.hpp"

namespace quorix::exports {

inline constexpr int JSON_FORMAT_VERSION = 2;

// The document as text (two-space indents, a final line feed); metrics
// gives each definition its figures.
std::string run_document(const RunContext& ctx, const CallGraph& graph, const analysis::XrefTree& xref_tree,
                         const KeptSources& sources, const metrics::MetricsList& metrics);

// Writes the document to --json's file when it is given.
void write_json(const RunContext& ctx, const CallGraph& graph, const analysis::XrefTree& xref_tree,
                const KeptSources& sources, const metrics::MetricsList& metrics);

}  // namespace quorix::exports
