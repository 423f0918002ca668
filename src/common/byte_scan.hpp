// Finding the next byte of a small set in a text: the fast paths of the
// preprocessor and the scanners pass over long runs of bytes that need no
// look of their own, and stop at the first that does.  With SSE2 (every x86-64
// machine) sixteen bytes are compared at a time; elsewhere one by one.
// Both give the same index.
#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorix {

// The index of the first byte at or after from that is one of Stops;
// text.size() when there is none.
template <unsigned char... Stops>
std::size_t find_first_of_bytes(std::string_view text, std::size_t from) {
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(Stops))))), ...);
        if (const int mask = _mm_movemask_epi8(hits); mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (((c == Stops) || ...)) return i;
    }
    return i;
}

}  // namespace quorix
