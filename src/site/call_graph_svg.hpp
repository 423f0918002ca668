// The call graph on each function's page: the function, its callers and
// their callers, its callees and theirs (at most GRAPH_LEVEL_LIMIT
// functions on each level), drawn as SVG by Graphviz.  dot runs as a child
// process (no shell) over many graphs at a time, on a few processes at
// once; each graph's drawing depends on its own text alone, so the site is
// the same however the graphs are shared out.  Without dot the pages say
// why the picture is missing.
#pragma once

#include <string>
#include <vector>

#include "site/site_model.hpp"

namespace quorix::site {

inline constexpr size_t GRAPH_LEVEL_LIMIT = 8;

// The DOT text of the graph around function e; node links lead to the
// function pages, relative to the f/ folder.
std::string neighbourhood_dot(const SiteModel& model, const analysis::FunctionEntry* e);

struct GraphDrawings {
    bool drawn = false;
    std::string missing_reason;  // when not drawn
    std::vector<std::string> svg;  // by function id; empty where a graph failed
};

// Draws the graphs of every function of the model, on up to jobs dot
// processes.
GraphDrawings draw_call_graphs(const SiteModel& model, unsigned jobs);

// An SVG drawing made fit to stand inside an HTML page: without the XML
// declaration, the DOCTYPE and the comments before the <svg> element.
std::string inline_svg(const std::string& svg);

}  // namespace quorix::site
