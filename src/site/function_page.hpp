// The page of each function: its definition places and prototype place,
// the -c comment, its callers and callees with the lines of the calls, and
// its call graph.
#pragma once

#include "site/call_graph_svg.hpp"
#include "site/site_files.hpp"
#include "site/site_model.hpp"

namespace quorix::site {

// svg: the call graph's drawing; when it is empty, missing says why (an
// empty reason: the function is not defined in the run, and its page has
// no call graph; STANDS_ALONE: there is nothing to draw).  The page is
// made in out, whose bytes before are dropped and whose room is kept.
void write_function_page(const SiteModel& model, int id, const std::string& svg, std::string_view missing,
                         std::string& out, SiteFiles& files);

}  // namespace quorix::site
