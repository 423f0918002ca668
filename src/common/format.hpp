// printf-style formatting into a std::string.  Reports and console lines
// are specified as printf formats ("%4d", "%-11s"); formatting them with the
// C library keeps every width and alignment exact.  The reports' hot paths
// (a line number per reference, a field per row) use the two appenders,
// which write the same bytes as "%*d" and "%*s" without a format to parse.
#pragma once

#include <string>
#include <string_view>

namespace quorix {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// printf's "%*d": value right-aligned in width columns (wider when it needs
// more), appended to out.
void append_decimal(std::string& out, long long value, int width = 0);

// printf's "%*s" (right_align) or "%-*s" of text, which as a C string ends
// at its first NUL: padded with blanks to width columns.
void append_padded(std::string& out, std::string_view text, int width, bool right_align);

}  // namespace quorix
