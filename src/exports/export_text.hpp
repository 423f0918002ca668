// Texts of the exports for other programs (JSON, Graphviz): always UTF-8.
// A name or path that is already well-formed UTF-8 (as today's file names
// are) is taken as it is; any other is the program's Shift-JIS and is
// converted as --utf8 converts the reports.
#pragma once

#include <string>
#include <string_view>

#include "platform/encoding.hpp"

namespace quorix::exports {

inline std::string export_text(std::string_view bytes) {
    return platform::is_valid_utf8(bytes) ? std::string(bytes) : platform::sjis_to_utf8(bytes);
}

}  // namespace quorix::exports
