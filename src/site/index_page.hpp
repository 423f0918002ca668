// The site's front page and its search data.  index.html holds the table
// of the sources (path, lines, functions, #if groups, check report
// messages) and the table of every function; both sort by any column with
// the page's script and read in name order without it.  The function
// table's columns are a list of column descriptions, so a new column is
// one more entry.  search.js holds the search data: every function, file,
// macro and identifier with the page it leads to.
#pragma once

#include <string>
#include <vector>

#include "site/site_files.hpp"
#include "site/site_model.hpp"
#include "site/source_page.hpp"

namespace quorix::site {

struct SourceRow {
    TextSummary text;
    std::vector<std::string> messages;  // of the check report, UTF-8
};

void write_index_page(const SiteModel& model, const std::vector<SourceRow>& sources, SiteFiles& files);

// headers: the summaries of the header pages, by header.
void write_search_data(const SiteModel& model, const std::vector<SourceRow>& sources,
                       const std::vector<TextSummary>& headers, SiteFiles& files);

}  // namespace quorix::site
