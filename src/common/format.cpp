/*
 * Formats through a stack buffer with a heap retry for long results, while the two appenders write
 * straight to the end of the caller's string.
 */
#include "common/format.hpp"

#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace quorix {

std::string format(const char* fmt, ...) {
    char small[256];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first vsnprintf uses up args, so the second pass needs a copy taken before it.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(copy);
        return out;
    }
    // n leaves out the NUL: 255 characters fit here, 256 need the second pass.
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, copy);
        out.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    return out;
}

void append_decimal(std::string& out, long long value, int width) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const long length = end - digits;
    if (width > length) out.append(static_cast<size_t>(width - length), ' ');
    out.append(digits, static_cast<size_t>(length));
}

void append_padded(std::string& out, std::string_view text, int width, bool right_align) {
    text = text.substr(0, text.find('\0'));
    const size_t pad = width > 0 && static_cast<size_t>(width) > text.size() ? static_cast<size_t>(width) - text.size() : 0;
    if (right_align) out.append(pad, ' ');
    out.append(text);
    if (!right_align) out.append(pad, ' ');
}

}  // namespace quorix
