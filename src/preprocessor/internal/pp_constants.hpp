// The fixed sizes of the preprocessor, the token classes the tokenizer
// returns, and the bytes that carry a meaning of their own inside
// preprocessor text.  Input files never deliver 0x7F, 0xFF or 0x00 (they
// are dropped when read), so the marks cannot collide with source text.
#pragma once

namespace quorix::preprocessor {

inline constexpr int TEXT_AREA_SIZE = 5000;      // token text and push-back share it
inline constexpr int INCLUDE_STACK_SIZE = 16;    // the main source and 15 nested files
inline constexpr int MAX_MACRO_PARAMS = 100;
inline constexpr int MAX_DEFINABLE_PARAMS = 79;  // index 79 would be written as 0x7F
inline constexpr int MAX_MACRO_ARGS = 100;
inline constexpr int MAX_EXPANSION_DEPTH = 50;
inline constexpr int MAX_CONDITIONAL_DEPTH = 20;
inline constexpr int MAX_ERROR_TEXT = 99;

// Token classes.  Every other token is a single character whose class is
// that character (0..255).
inline constexpr int TOKEN_END = 0;
inline constexpr int TOKEN_IDENTIFIER = 'a';
inline constexpr int TOKEN_NUMBER = '0';

// Marks inside preprocessor text.
inline constexpr unsigned char NO_EXPAND_MARK = 0xFF;    // after a name that must stay unexpanded
inline constexpr unsigned char END_OF_EXPANSION = 0x7F;  // pushed back after a replacement
inline constexpr unsigned char PARAM_MARK = 0x7F;        // starts a parameter reference in a body
inline constexpr unsigned char TOKEN_SEPARATOR = 0x1A;   // keeps a replacement apart from what follows

// The flag byte of a parameter reference: 'P' plus these bits.
inline constexpr unsigned char PARAM_FLAG_BASE = 'P';
inline constexpr unsigned char PARAM_STRINGIZE = 1;
inline constexpr unsigned char PARAM_RAW = 2;

// Blank token classes: blank, tab, form feed, vertical tab and 0x1A.
inline bool is_blank_class(int c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == 0x1A; }

inline bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
// Letters, digits and '_': what may not run into a following identifier.
inline bool is_word_char(int c) { return is_letter(c) || is_digit(c) || c == '_'; }

}  // namespace quorix::preprocessor
