// The page of each header the run read: who includes it (with the line of
// each #include), what it includes, the include tree below it as its first
// reading met it, and its text with numbered, linkable lines.
#pragma once

#include "site/site_files.hpp"
#include "site/site_model.hpp"
#include "site/source_page.hpp"

namespace quorix::site {

// The page is made in out, whose bytes before are dropped and whose room
// is kept.
TextSummary write_header_page(const SiteModel& model, int header, std::string& out, SiteFiles& files);

}  // namespace quorix::site
