// The line characters the tree reports draw with (the call tree, the
// callers report, the include tree): Shift-JIS codes of the host's
// line-drawing set, written as they are and turned into their Unicode
// forms only by the UTF-8 output.
#pragma once

namespace quorix {

inline constexpr const char* BRANCH_MARK = "\x86\xBE";       // an entry with later siblings
inline constexpr const char* LAST_BRANCH_MARK = "\x86\xB6";  // the last entry among its siblings
inline constexpr const char* VERTICAL_MARK = "\x86\xA4";     // a line going on past a deeper level
inline constexpr const char* FULL_WIDTH_SPACE = "\x81\x40";  // the full-width blank

}  // namespace quorix
