// The call graph on each function's page: the function, its callers and
// their callers, its callees and theirs (at most GRAPH_LEVEL_LIMIT
// functions on each level), drawn as SVG by Graphviz.  dot runs as a child
// process (no shell) over many graphs at a time, on a few processes at
// once (each process's pages are written as soon as it ends); each
// graph's drawing depends on its own text alone, so the site is the same
// however the graphs are shared out.  A function that stands alone (no
// function calls it and it calls none) is not drawn: its page says there
// is nothing to draw.  Without dot the pages say why the picture is
// missing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "site/dot_runner.hpp"
#include "exports/call_graph.hpp"

namespace quorix::site {

inline constexpr size_t GRAPH_LEVEL_LIMIT = 6;

// The look of every graph, given to dot once for all the graphs of a run
// of it: callers left and callees right, no background (the page gives
// it), edges of straight lines bent around the boxes, boxes as high as a
// line of the site's font.  The colours of the boxes and edges come from
// the style sheet; the drawn function's box has its own.
inline const std::vector<std::string> DRAWING_STYLE = {
    "-Grankdir=LR", "-Gbgcolor=transparent", "-Gsplines=polyline",  "-Nshape=box",
    "-Nfontname=Helvetica", "-Nfontsize=11", "-Nheight=0.3"};

// The DOT text of the graph around function e (drawn with DRAWING_STYLE):
// each node named "n" and the function's id.
std::string neighbourhood_dot(const exports::CallGraph& graph, bool utf8, const analysis::FunctionEntry* e);

// dot's drawing of one graph of neighbourhood_dot as a page shows it: from
// its <svg> element on, without the comments, the titles, the groups
// around each node and edge and the attributes the style sheet gives, its
// numbers rounded to whole points; each node's box and label are a link to
// the node's function page (relative to a function page).  The graph keeps
// one id, "graph0" (dot names the graph of every drawing after the first
// of a run "page0,1_graph0").
std::string trimmed_drawing(std::string_view drawing);

// When dot is not found on PATH the pages say so with this reason.
inline constexpr std::string_view DOT_MISSING =
    "Graphviz (the dot program) was not found on PATH when the site was written.";

// The functions (by id) whose pages one task writes and whose drawings
// one run of dot makes: consecutive ranges, each a thread's share of the
// drawings still to make, at most MAX_DRAWINGS_PER_RUN (few starts of dot
// in a large run) and at least MIN_DRAWINGS_PER_RUN.  A run of dot costs about as much as its drawings,
// plus its start; the ranges shrink towards the end, so that the threads,
// which take them in order, end at about the same time.
inline constexpr size_t MIN_DRAWINGS_PER_RUN = 60;
inline constexpr size_t MAX_DRAWINGS_PER_RUN = 400;
std::vector<std::pair<size_t, size_t>> graph_ranges(const exports::CallGraph& graph, unsigned threads);

// True for a function that no function of the run calls and that calls
// none: its graph would be its own box alone, and its page says so.
bool stands_alone(const exports::CallGraph& graph, const analysis::FunctionEntry* e);
inline constexpr std::string_view STANDS_ALONE =
    "No function of this run calls it, and it calls none: there is nothing to draw.";

// True for a function whose page has a drawing: one defined in the run
// that does not stand alone.  A function the run only calls has no
// callees, and its page lists its callers.
bool has_graph(const exports::CallGraph& graph, const analysis::FunctionEntry* e);

// The drawings of the functions first to last (one run of dot), by id
// from first; empty where dot failed or the function has none.
// The names are shown in UTF-8 as the site shows them (utf8 as --modern).
std::vector<std::string> draw_range(const exports::CallGraph& graph, bool utf8, const DotRunner& dot, size_t first,
                                    size_t last);

// An SVG drawing made fit to stand inside an HTML page: without the XML
// declaration, the DOCTYPE and the comments before the <svg> element.
std::string inline_svg(const std::string& svg);

}  // namespace quorix::site
