// The identifier hash shared by the macro table and the function table:
// h = h * 257 + byte over the name, 16 bits kept, and the low 9 bits of the
// result chosen as one of 512 buckets.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorix {

inline constexpr int NAME_HASH_BUCKETS = 512;

inline int name_hash(std::string_view name) {
    std::uint16_t h = 0;
    for (char c : name) h = static_cast<std::uint16_t>(h * 257u + static_cast<unsigned char>(c));
    return h % NAME_HASH_BUCKETS;
}

}  // namespace quorix
