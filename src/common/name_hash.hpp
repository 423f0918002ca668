// The identifier hash of the function table:
// h = h * 257 + byte over the name's bytes (taken unsigned), kept to 16
// bits, and the low 9 bits of h pick one of 512 chains.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorix {

inline constexpr int NAME_HASH_BUCKETS = 512;

inline int name_hash(std::string_view name) {
    std::uint32_t h = 0;
    for (unsigned char b : name) h = (h * 257u + b) & 0xFFFFu;
    return static_cast<int>(h & 0x1FFu);
}

}  // namespace quorix
