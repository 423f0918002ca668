/*
 * Converts characters between code page 932 and UTF-8. Toward UTF-8, sjis_to_utf8 runs the text
 * through an SjisDecoder, whose strings come from one table that iconv fills on first use. Toward
 * Shift-JIS, utf8_to_sjis cuts the text into characters and opens iconv for each one that is
 * neither a single byte nor in PC98_BOX. PC98_BOX takes precedence over iconv in both directions.
 * is_valid_utf8 and terminal_columns work without iconv and decode through code_point.
 */
#include "platform/encoding.hpp"

#include <iconv.h>

#include <array>
#include <vector>

namespace quorix::platform {

namespace {

struct Pc98Pair {
    const char* sjis;
    const char* utf8;
};
constexpr Pc98Pair PC98_BOX[] = {
    {"\x86\xBE", "\xE2\x94\x9C"},  // ├
    {"\x86\xB6", "\xE2\x94\x94"},  // └
    {"\x86\xA4", "\xE2\x94\x82"},  // │
};

// One conversion with iconv; false when the input has no mapping.
bool convert(iconv_t cd, std::string_view in, std::string& out) {
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    // Room for one character, which is what the callers pass; output that does not fit makes iconv
    // fail, and out is then left unchanged.
    char buffer[64];
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t r = ::iconv(cd, &src, &src_left, &dst, &dst_left);
    if (r == static_cast<size_t>(-1) || src_left != 0) return false;
    out.assign(buffer, static_cast<size_t>(dst - buffer));
    return true;
}

bool convert(const char* from, const char* to, std::string_view in, std::string& out) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    bool ok = convert(cd, in, out);
    ::iconv_close(cd);
    return ok;
}

// The UTF-8 form of every Shift-JIS character: 256 single bytes, then one
// row of 256 second bytes per lead byte.
class SjisTable {
public:
    SjisTable() {
        iconv_t cd = ::iconv_open("UTF-8", "CP932");
        // Without a converter the table still serves ASCII and the PC98_BOX pairs; all other
        // characters become "?".
        const bool usable = cd != reinterpret_cast<iconv_t>(-1);
        for (int b = 0; b < 256; ++b) {
            const char ch = static_cast<char>(b);
            if (b < 0x80) single_[b] = std::string(1, ch);
            else if (!usable || is_sjis_lead(static_cast<unsigned char>(b)) ||
                     !convert(cd, std::string_view(&ch, 1), single_[b]))
                single_[b] = "?";
        }
        // 31 rows for leads 0x81 to 0x9F and 29 for 0xE0 to 0xFC, 60 in all. The second byte is
        // the column as it stands, so slots of impossible second bytes stay empty strings.
        rows_.resize(LEAD_COUNT * 256);
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!is_sjis_lead(static_cast<unsigned char>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!is_sjis_trail(static_cast<unsigned char>(trail))) continue;
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                std::string& slot = rows_[row_of(static_cast<unsigned char>(lead)) * 256 + trail];
                if (!usable || !convert(cd, std::string_view(pair, 2), slot)) slot = "?";
            }
        }
        if (usable) ::iconv_close(cd);
        // Must come after the loop above, which would otherwise overwrite these slots with iconv's
        // result or "?".
        for (const auto& box : PC98_BOX)
            rows_[row_of(static_cast<unsigned char>(box.sjis[0])) * 256 + static_cast<unsigned char>(box.sjis[1])] =
                box.utf8;
    }

    // The views returned here point into the table's own strings, so they stay valid as long as
    // the table does.
    std::string_view single(unsigned char b) const { return single_[b]; }
    std::string_view pair(unsigned char lead, unsigned char trail) const { return rows_[row_of(lead) * 256 + trail]; }

private:
    static constexpr size_t LEAD_COUNT = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
    // Closes the gap between the two lead ranges: 0x9F gives row 30 and 0xE0 row 31. The byte must
    // be a lead byte, or the index falls outside its range.
    static size_t row_of(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1); }

    std::array<std::string, 256> single_;
    std::vector<std::string> rows_;
};

// The table is a constant of the code page; it is built once, when the
// first character is converted.
const SjisTable& sjis_table() {
    static const SjisTable table;
    return table;
}

// The code point of one UTF-8 character (0 when it is not one).
char32_t code_point(std::string_view ch) {
    if (ch.empty()) return 0;
    const unsigned char b = static_cast<unsigned char>(ch[0]);
    size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (len == 0 || ch.size() < len) return 0;
    // Keeps the payload bits of the first byte. For "├" (E2 94 9C) the mask is 0x0F, which leaves
    // 2; the next bytes add six bits each, giving 0x94 and then 0x251C. Continuation bytes are not
    // checked here.
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) cp = (cp << 6) | (static_cast<unsigned char>(ch[i]) & 0x3F);
    return cp;
}

}  // namespace

std::string_view sjis_single_to_utf8(unsigned char b) { return sjis_table().single(b); }

std::string_view sjis_pair_to_utf8(unsigned char lead, unsigned char trail) {
    return sjis_table().pair(lead, trail);
}

std::string sjis_to_utf8(std::string_view text) {
    std::string out;
    // A double-byte character usually becomes three UTF-8 bytes, hence half as much again; the
    // string still grows when half-width katakana need more.
    out.reserve(text.size() + text.size() / 2);
    SjisDecoder decoder;
    auto append = [&out](std::string_view, std::string_view utf8) { out.append(utf8); };
    decoder.decode(text, append);
    // Without this call a lead byte at the very end of the text would vanish instead of becoming
    // "?".
    decoder.finish(append);
    return out;
}

std::string utf8_to_sjis(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (i + len > text.size()) len = text.size() - i;
        std::string_view ch = text.substr(i, len);
        i += len;
        if (len == 1) {
            out.push_back(ch[0]);
            continue;
        }
        // Looked up ahead of iconv so that these three characters get the codes listed in
        // PC98_BOX, whatever code iconv would choose.
        bool box = false;
        for (const auto& pair : PC98_BOX)
            if (ch == pair.utf8) {
                out += pair.sjis;
                box = true;
            }
        if (box) continue;
        std::string converted;
        out += convert("UTF-8", "CP932", ch, converted) ? converted : std::string("?");
    }
    return out;
}

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // 0xC0 and 0xC1 could only start overlong forms, and bytes from 0xF5 up would exceed
        // U+10FFFF, so neither gets a length.
        size_t len = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3
                                                             : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
        if (len == 0 || i + len > text.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        const char32_t cp = code_point(text.substr(i, len));
        // Rejects overlong forms, surrogates and values past U+10FFFF: E0 80 AF has the right byte
        // pattern but decodes to 0x2F, below the 0x800 where three-byte forms begin.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}

int terminal_columns(std::string_view utf8_char) {
    // Text that does not decode gives 0 and so counts as one column.
    const char32_t c = code_point(utf8_char);
    // The East Asian wide and full-width ranges.
    const bool wide = c >= 0x1100 &&
                      (c <= 0x115F || c == 0x2329 || c == 0x232A || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                       (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) ||
                       (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
                       (c >= 0x20000 && c <= 0x2FFFD) || (c >= 0x30000 && c <= 0x3FFFD));
    return wide ? 2 : 1;
}

}  // namespace quorix::platform
