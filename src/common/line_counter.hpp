// Stepping a 32-bit line number.  #line may set a number as high as
// 2147483647 (or, read modulo 2^32, any 32-bit value), and the next line
// must still have a number: counting wraps around, two's complement, from
// 2147483647 to -2147483648 and back, where plain int arithmetic would
// overflow.
#pragma once

#include <cstdint>

namespace quorix {

inline int next_line_number(int line) {
    return static_cast<int>(static_cast<std::uint32_t>(line) + 1u);
}

inline int previous_line_number(int line) {
    return static_cast<int>(static_cast<std::uint32_t>(line) - 1u);
}

}  // namespace quorix
