// Conversions between Shift-JIS (code page 932) and UTF-8.  The program's
// texts are Shift-JIS; a UTF-8 terminal needs them converted.  The three
// box-drawing characters of the NEC PC-98 set that the reports draw trees
// with (0x86 0xBE, 0x86 0xB6, 0x86 0xA4) have no code page 932 mapping and
// are converted as "├", "└" and "│".
#pragma once

#include <string>
#include <string_view>

namespace quorix::platform {

// True for a byte that starts a double-byte Shift-JIS character.
inline bool is_sjis_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Converts one complete Shift-JIS character (one or two bytes) to UTF-8;
// a byte sequence without a mapping becomes "?".
std::string sjis_char_to_utf8(std::string_view ch);

// Converts UTF-8 text to Shift-JIS; "├", "└" and "│" become the PC-98
// codes.  A character without a mapping becomes "?".
std::string utf8_to_sjis(std::string_view text);

}  // namespace quorix::platform
