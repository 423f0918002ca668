#include "platform/encoding.hpp"

#include <iconv.h>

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
bool convert(const char* from, const char* to, std::string_view in, std::string& out) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::vector<char> buffer(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char* dst = buffer.data();
    size_t dst_left = buffer.size();
    size_t r = ::iconv(cd, &src, &src_left, &dst, &dst_left);
    ::iconv_close(cd);
    if (r == static_cast<size_t>(-1) || src_left != 0) return false;
    out.assign(buffer.data(), static_cast<size_t>(dst - buffer.data()));
    return true;
}

}  // namespace

std::string sjis_char_to_utf8(std::string_view ch) {
    if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) return std::string(ch);
    for (const auto& pair : PC98_BOX)
        if (ch == pair.sjis) return pair.utf8;
    std::string out;
    if (convert("CP932", "UTF-8", ch, out)) return out;
    return "?";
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

}  // namespace quorix::platform
