// The page of a source (or of a header's text): every line numbered and
// an anchor (#L123); the lines a skipped #if group left out dimmed; each
// #if group a <details> element that folds, its condition shown on its
// #if line and repeated beside its #else, #elif and #endif; the brace
// depth as indentation guides; calls linked to their callee's definition,
// definitions to their function pages, #include lines to the included
// file's page, and identifiers marked for the uses the cross-reference
// knows (the page carries them for its script).  A long text is split into
// parts of LINES_PER_PAGE lines; groups open across a split open again,
// marked as continued, on the next part.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "site/site_files.hpp"
#include "site/site_model.hpp"

namespace quorix::site {

// A #define of the text, for the search.
struct MacroPlace {
    std::string name;  // UTF-8
    int line = 0;
};

// What the index tells of a source's text.
struct TextSummary {
    int lines = 0;
    int groups = 0;
    std::vector<MacroPlace> macros;
};

// The pages of source (an index into model.sources()); the first shows
// the messages of its check report.  Each page is made in out, whose
// bytes before are dropped and whose room is kept.
TextSummary write_source_pages(const SiteModel& model, int source, const std::vector<std::string>& messages,
                               std::string& out, SiteFiles& files);

// The text part of a header's page, written into out (the header's own
// page writer adds the include lists).  Headers are shown as read: no
// left-out lines, no depth, no links but their #include lines.
// include_links: the page of the file each #include line (by number) reads.
TextSummary append_header_text(const SiteModel& model, const std::string& text,
                               std::unordered_map<int, std::string> include_links, std::string& out);

}  // namespace quorix::site
