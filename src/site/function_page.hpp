// The page of each function: its definition places and prototype place,
// the -c comment, its callers and callees with the lines of the calls, and
// its call graph.
#pragma once

#include "site/call_graph_svg.hpp"
#include "site/site_files.hpp"
#include "site/site_model.hpp"

namespace quorix::site {

void write_function_page(const SiteModel& model, int id, const GraphDrawings& drawings, SiteFiles& files);

}  // namespace quorix::site
