/*
 * Wraps a page's content in the shared HTML by appending to the caller's string. begin_page leaves
 * body and main open, the caller adds its content, and end_page closes them, so each is called
 * once per page, in that order.
 */
#include "site/page_frame.hpp"

#include "site/html_text.hpp"

namespace quorix::site {

void begin_page(std::string& out, std::string_view title, std::string_view root, std::string_view body_class) {
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    append_escaped(out, title);
    out += " - QUORIX</title>\n<link rel=\"stylesheet\" href=\"";
    out += root;
    out += "site.css\">\n</head>\n<body";
    if (!body_class.empty()) {
        out += " class=\"";
        out += body_class;
        out += '"';
    }
    out += ">\n<header class=\"bar\"><a class=\"home\" href=\"";
    out += root;
    // The form has no method, so a plain submit is a GET: with root "../", searching for main
    // leads to ../index.html?q=main.
    out += "index.html\">QUORIX</a>\n<form class=\"find\" action=\"";
    out += root;
    out += "index.html\" role=\"search\"><label for=\"q\">Search</label> <input id=\"q\" name=\"q\" type=\"search\" "
           "autocomplete=\"off\" placeholder=\"functions, files, macros, identifiers (press /)\">"
           "</form>\n<div id=\"results\" class=\"results\" hidden></div>\n</header>\n<main>\n";
}

void end_page(std::string& out, std::string_view root, bool with_search_data) {
    out += "</main>\n";
    // search.js must come before site.js: plain scripts run in document order, so its data is
    // loaded when site.js starts.
    if (with_search_data) {
        out += "<script src=\"";
        out += root;
        out += "search.js\"></script>\n";
    }
    out += "<script src=\"";
    out += root;
    out += "site.js\"></script>\n</body>\n</html>\n";
}

void append_link(std::string& out, std::string_view root, std::string_view href, std::string_view text,
                 std::string_view css_class) {
    out += "<a";
    if (!css_class.empty()) {
        out += " class=\"";
        out += css_class;
        out += '"';
    }
    out += " href=\"";
    // Root and href simply join: "../" and "f/a.html" give "../f/a.html".
    append_escaped(out, root);
    append_escaped(out, href);
    out += "\">";
    append_escaped(out, text);
    out += "</a>";
}

}  // namespace quorix::site
