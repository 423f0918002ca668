// printf-style formatting into a std::string.  Reports and console lines
// are specified as printf formats ("%4d", "%-11s"); formatting them with the
// C library keeps every width and alignment exact.
#pragma once

#include <string>

namespace quorix {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace quorix
