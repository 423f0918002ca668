// The frame every page of the site shares: the document head (one style
// sheet and one script of the site's own, nothing from elsewhere), the
// top bar with the way back to the index and the search box, and the end.
// Pages stand at the root (index.html) or one folder down (s/, f/, h/);
// root is the way from the page to the root: "" or "../".
#pragma once

#include <string>
#include <string_view>

namespace quorix::site {

// Appends the head and the top bar; title is UTF-8 and is escaped here.
void begin_page(std::string& out, std::string_view title, std::string_view root, std::string_view body_class = {});
void end_page(std::string& out, std::string_view root, bool with_search_data = false);

// An <a> element: href (from the site's root, prefixed by root) and UTF-8
// text, both escaped.
void append_link(std::string& out, std::string_view root, std::string_view href, std::string_view text,
                 std::string_view css_class = {});

}  // namespace quorix::site
