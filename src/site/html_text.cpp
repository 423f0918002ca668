#include "site/html_text.hpp"

#include "platform/encoding.hpp"

namespace quorix::site {

std::string site_text(std::string_view bytes, bool keep_utf8) {
    if (keep_utf8 && platform::is_valid_utf8(bytes)) return std::string(bytes);
    return platform::sjis_to_utf8(bytes);
}

namespace {

// The UTF-8 of U+2400 + c (U+2421 for DEL).
void append_control_picture(std::string& out, unsigned char c) {
    const unsigned code = c == 0x7F ? 0x2421 : 0x2400 + c;
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\t': out += '\t'; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    append_control_picture(out, c);
                else
                    out += ch;
        }
    }
}

void append_site_text(std::string& out, std::string_view bytes, bool keep_utf8) {
    if (keep_utf8 && platform::is_valid_utf8(bytes))
        append_escaped(out, bytes);
    else
        append_escaped(out, platform::sjis_to_utf8(bytes));
}

std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text);
    return out;
}

std::string script_json(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        if (c == '<')
            out += "\\u003c";
        else
            out += c;
    }
    return out;
}

}  // namespace quorix::site
