// The page of each header the run read: who includes it (each place of an
// #include once, and the sources it was read for), what it includes, the include tree below it as its first
// reading met it, and its text with numbered, linkable lines.
#pragma once

#include "site/site_files.hpp"
#include "site/site_model.hpp"
#include "site/source_page.hpp"

namespace quorix::site {

// The page is made in out, whose bytes before are dropped and whose room
// is kept.
TextSummary write_header_page(const SiteModel& model, int header, std::string& out, SiteFiles& files);

// The page of a list of sources that many headers were read for, with
// those headers.
void write_reader_set_page(const SiteModel& model, int set, std::string& out, SiteFiles& files);

}  // namespace quorix::site
