/*
 * Makes raw bytes UTF-8 and writes text into HTML and JSON. For a page, a text is first made UTF-8
 * and then escaped; append_site_text does both steps in one call. The HTML escape looks each byte
 * up in a table built at compile time, and the JSON functions have rules of their own.
 */
#include "site/html_text.hpp"

#include <array>
#include <charconv>

#include "platform/encoding.hpp"

namespace quorix::site {

namespace {

// ASCII reads the same in both encodings.
bool is_ascii(std::string_view bytes) {
    // The OR of all bytes reaches 0x80 only if one of them has its top bit set; an empty text
    // counts as ASCII.
    unsigned char any = 0;
    for (char c : bytes) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace

std::string site_text(std::string_view bytes, bool keep_utf8) {
    if (is_ascii(bytes) || (keep_utf8 && platform::is_valid_utf8(bytes))) return std::string(bytes);
    return platform::sjis_to_utf8(bytes);
}

namespace {

// The UTF-8 of U+2400 + c (U+2421 for DEL).
void append_control_picture(std::string& out, unsigned char c) {
    // ESC, 0x1B, gives U+241B, written as the bytes E2 90 9B; every code made here takes three
    // bytes.
    const unsigned code = c == 0x7F ? 0x2421 : 0x2400 + c;
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

namespace {

// Whether a byte is written as something else: the markup characters and
// the control characters but the tab.
constexpr std::array<bool, 256> make_special() {
    // Bytes from 0x80 up stay false, so the parts of a multi-byte character pass through
    // unchanged.
    std::array<bool, 256> special{};
    for (int c = 0; c < 0x20; ++c) special[static_cast<size_t>(c)] = c != '\t';
    for (unsigned char c : {'&', '<', '>', '"', '\'', '\x7F'}) special[c] = true;
    return special;
}
constexpr std::array<bool, 256> SPECIAL = make_special();

void append_special(std::string& out, unsigned char c) {
    switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: append_control_picture(out, c);
    }
}

}  // namespace

// The bytes between special ones are appended in runs.
void append_escaped(std::string& out, std::string_view text) {
    // run marks the first byte not yet copied. For a&b, i = 1 copies a and adds the reference, run
    // becomes 2, and the append after the loop copies b.
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!SPECIAL[c]) continue;
        out.append(text.data() + run, i - run);
        append_special(out, c);
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

void append_site_text(std::string& out, std::string_view bytes, bool keep_utf8) {
    if (is_ascii(bytes) || (keep_utf8 && platform::is_valid_utf8(bytes)))
        append_escaped(out, bytes);
    else
        append_escaped(out, platform::sjis_to_utf8(bytes));
}

void append_number(std::string& out, long long number) {
    // The longest long long, with its sign, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text);
    return out;
}

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // The text must already be UTF-8: a Shift-JIS trail byte can equal the backslash and would
        // be escaped by itself.
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || ch == '<') {
            out += "\\u00";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            out += ch;
        }
    }
    out += '"';
}

std::string script_json(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        // In a JSON document '<' can stand only inside a string, where the escape reads back as
        // the same character.
        if (c == '<')
            out += "\\u003c";
        else
            out += c;
    }
    return out;
}

}  // namespace quorix::site
