/*
 * Packs ascending line numbers into bytes and unpacks them, carrying nothing but the last line
 * from one number to the next.
 */
#include "index/line_list.hpp"

#include <climits>
#include <cstdint>

namespace quorix::index {

void LineEncoder::add(int line) {
    auto delta = static_cast<std::uint32_t>(line - previous_);
    previous_ = line;
    while (delta >= 0x80) {
        out_.push_back(static_cast<char>((delta & 0x7F) | 0x80));
        delta >>= 7;
    }
    out_.push_back(static_cast<char>(delta));
}

std::string encode_lines(const std::vector<int>& ascending_lines) {
    std::string out;
    LineEncoder encoder(out);
    for (int line : ascending_lines) encoder.add(line);
    return out;
}

std::vector<int> decode_lines(std::string_view bytes) {
    std::vector<int> lines;
    std::int64_t line = 0;
    std::uint64_t delta = 0;
    int shift = 0;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // A 32-bit distance takes at most five bytes, at shifts 0 to 28, so a sixth ends the list.
        if (shift > 28) return lines;
        delta |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte & 0x80) {
            shift += 7;
            continue;
        }
        line += static_cast<std::int64_t>(delta);
        if (line > INT_MAX) return lines;
        lines.push_back(static_cast<int>(line));
        delta = 0;
        shift = 0;
    }
    return lines;
}

}  // namespace quorix::index
