// The site's own style sheet and script, written as site.css and site.js.
// The pages read well without the script: it adds the sorting of tables,
// the search, the uses of an identifier, and the jump to the part of a
// long source that holds a linked line.
#pragma once

#include "site/site_files.hpp"

namespace quorix::site {

void write_assets(SiteFiles& files);

}  // namespace quorix::site
