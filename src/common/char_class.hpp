// The ASCII character classes of C names, shared by the preprocessor, the
// analysis scanners and the reading of macro settings; bytes above 0x7F
// belong to none of them.
#pragma once

namespace quorix {

constexpr bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_identifier_start(int c) { return is_letter(c) || c == '_'; }
// Letters, digits and '_': what may go on a name, and may not run into one.
constexpr bool is_identifier_char(int c) { return is_identifier_start(c) || is_digit(c); }

}  // namespace quorix
