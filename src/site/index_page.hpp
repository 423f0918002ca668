// The site's front page and its search data.  index.html holds the table
// of the sources (path, lines, functions, #if groups, check report
// messages) and the table of every function; both sort by any column with
// the page's script and read in name order without it.  The function
// table's columns are a list of column descriptions, so a new column is
// one more entry.  search.js holds the search data: every function, file,
// macro and identifier with the page it leads to, its kind and where it
// stands given by number into the lists of the kinds and of the places,
// each place written once.
#pragma once

#include <string>
#include <vector>

#include "site/site_files.hpp"
#include "site/site_model.hpp"
#include "site/source_page.hpp"

namespace quorix::site {

// Entries of the search data, each its kind, name, href and where it
// stands (UTF-8).
enum class SearchKind : unsigned char { Function, File, Macro, Identifier };
struct SearchEntry {
    SearchKind kind;
    std::string name, href, where;
};
using SearchEntries = std::vector<SearchEntry>;

struct SourceRow {
    TextSummary text;
    std::vector<std::string> messages;  // of the check report, UTF-8
    SearchEntries search_entries;       // of the source and its macros
};

// The parts that need none of the text pages' summaries are made apart,
// while those pages are written: the index page's function table and
// header list (tables), and the search data's entries of the functions and
// of the identifiers.  The entries of each source and header (the file and
// its macros) are made by the task that writes its page.
std::string index_tables(const SiteModel& model);
SearchEntries search_functions(const SiteModel& model);
SearchEntries search_identifiers(const SiteModel& model);
SearchEntries search_source_entries(const SiteModel& model, int source, const TextSummary& text);
SearchEntries search_header_entries(const SiteModel& model, int header, const TextSummary& text);

void write_index_page(const SiteModel& model, const std::vector<SourceRow>& sources, const std::string& tables,
                      SiteFiles& files);

// The search data: the functions, then each source's and each header's
// entries (header_entries by header), then the identifiers.
void write_search_data(const SearchEntries& functions, const std::vector<SourceRow>& sources,
                       const std::vector<SearchEntries>& header_entries, const SearchEntries& identifiers,
                       SiteFiles& files);

}  // namespace quorix::site
