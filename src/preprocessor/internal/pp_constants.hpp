// The fixed sizes of the preprocessor, the token classes the tokenizer
// returns, and the bytes that carry a meaning of their own inside
// preprocessor text.
//
// Input files never deliver 0x00, 0x7F or 0xFF (they are dropped when
// read), so those are the bytes free for marks.  0x00 ends the input, 0xFF
// is the no-expand mark, and 0x7F has two roles under two names: in the
// text being read it is END_OF_EXPANSION, in a stored macro body it is
// PARAM_MARK.  The roles never meet, because a body's parameter references
// are replaced while the body is pushed back, so no PARAM_MARK ever reaches
// the text being read.  They cannot have distinct values: there is no
// fourth byte that input leaves free, and the stored body form is fixed.
#pragma once

#include <climits>

#include "common/char_class.hpp"

namespace quorix::preprocessor {

inline constexpr int TEXT_AREA_SIZE = 5000;    // token text and push-back share it
inline constexpr int INCLUDE_STACK_SIZE = 16;  // the main source and 15 nested files
inline constexpr int MAX_MACRO_PARAMS = 100;
inline constexpr int MAX_MACRO_ARGS = 100;
inline constexpr int MAX_EXPANSION_DEPTH = 50;
inline constexpr int MAX_CONDITIONAL_DEPTH = 20;
inline constexpr int MAX_ERROR_TEXT = 99;

// The sizes that bound a file's preprocessing.  The classic ones are the
// sizes above; --modern reads today's headers, whose macros and nesting
// are far larger, so its bounds are guards against runaway input only: a
// text area of 16 MiB, 200 open files (the main source and 199 nested
// includes), #if nesting bounded only by memory, and a deep expansion
// guard.
struct Limits {
    int text_area_size;
    int open_files;
    int conditional_depth;
    int expansion_depth;
};
inline constexpr Limits CLASSIC_LIMITS{TEXT_AREA_SIZE, INCLUDE_STACK_SIZE, MAX_CONDITIONAL_DEPTH, MAX_EXPANSION_DEPTH};
inline constexpr Limits MODERN_LIMITS{16 << 20, 200, INT_MAX, 100000};

// Token classes.  Every other token is a single character whose class is
// that character (0..255).
inline constexpr int TOKEN_END = 0;
inline constexpr int TOKEN_IDENTIFIER = 'a';
inline constexpr int TOKEN_NUMBER = '0';

// Marks inside the text being read.
inline constexpr unsigned char NO_EXPAND_MARK = 0xFF;    // after a name that must stay unexpanded
inline constexpr unsigned char END_OF_EXPANSION = 0x7F;  // pushed back after a replacement
inline constexpr unsigned char TOKEN_SEPARATOR = 0x1A;   // keeps a replacement apart from what follows

// A parameter reference in a stored body: PARAM_MARK, the flag byte 'P'
// plus the flags, and '0' plus the parameter's index.
inline constexpr unsigned char PARAM_MARK = 0x7F;
inline constexpr unsigned char PARAM_FLAG_BASE = 'P';
inline constexpr unsigned char PARAM_STRINGIZE = 1;
inline constexpr unsigned char PARAM_RAW = 2;
// --modern: the variable part of a variadic macro after ", ##": when it is
// missing, the comma before it goes too.
inline constexpr unsigned char PARAM_COMMA_DROP = 4;
// --modern: the flag bytes of the marks that open and close a __VA_OPT__
// group (their third byte is the variable parameter's position); the
// group stays only when the variable part has tokens.
inline constexpr unsigned char VA_OPT_OPEN = 'X';
inline constexpr unsigned char VA_OPT_CLOSE = 'Y';
// The parameters a #define may have: the next index would be written as
// the byte PARAM_MARK itself.
inline constexpr int MAX_DEFINABLE_PARAMS = PARAM_MARK - '0';

// The bytes an input file never delivers.
constexpr bool is_dropped_input_byte(int c) { return c == 0 || c == END_OF_EXPANSION || c == NO_EXPAND_MARK; }

// Blank token classes: blank, tab, form feed, vertical tab and 0x1A.
constexpr bool is_blank_class(int c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == TOKEN_SEPARATOR;
}


}  // namespace quorix::preprocessor
