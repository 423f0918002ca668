// Text as the site writes it.  Every byte of a source, a name or a message
// reaches a page through escape_html, so that markup in a source (say
// "</script>" or "<img onerror=...>") shows as the text it is.  Texts are
// first made UTF-8: the program's Shift-JIS is converted, and with
// --modern a text that is already well-formed UTF-8 is kept as it is.
#pragma once

#include <string>
#include <string_view>

namespace quorix::site {

// The text made UTF-8: kept when keep_utf8 and it is well-formed UTF-8,
// else converted from Shift-JIS.
std::string site_text(std::string_view bytes, bool keep_utf8);

// Appends text (UTF-8) to out escaped for HTML text and attribute values:
// & < > " ' as character references, a control character (but the tab)
// as its visible picture (U+2400 to U+241F, U+2421 for DEL).
void append_escaped(std::string& out, std::string_view text);
std::string escape_html(std::string_view text);

// Appends a number in decimal, without a string of its own.
void append_number(std::string& out, long long number);

// Appends site_text(bytes, keep_utf8) escaped, without a copy of bytes
// where they are kept as they are.
void append_site_text(std::string& out, std::string_view bytes, bool keep_utf8);

// Appends a JSON string of UTF-8 text, with every '<' written as \u003c as
// script_json does.
void append_json_string(std::string& out, std::string_view text);

// The text inside a <script type="application/json"> element: a JSON
// document with every '<' written as \u003c, so that nothing in it can end
// the element.
std::string script_json(std::string_view json);

}  // namespace quorix::site
