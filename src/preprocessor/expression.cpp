// The expression parser.  Tokens come through macro replacement; the
// two-character operators are folded into one code each; the expression is
// parsed by precedence climbing over eleven levels and evaluated on 32-bit
// signed values while it is parsed (both operands of "&&", "||" and "?"
// are always evaluated).  A syntax error is reported once and leaves
// through ExpressionError to the recovery point of the #if or #elif, where
// the expression counts as 0.
//
// With --modern the values are those of C: 64-bit intmax_t and uintmax_t,
// with the usual arithmetic conversions (an unsigned operand makes the
// operation unsigned; a shift has the type of its left operand; a
// comparison or a logical operator gives a signed 0 or 1); numbers are
// read as C reads integer constants (0b as the host compiler accepts it,
// the suffixes u, l and ll; one too large for intmax_t is unsigned), and a
// number that is no integer constant is reported and makes the whole
// expression 0, as it does for the host compiler; character constants
// have the values the host compiler gives them (char is signed).  As the
// host compiler has it, a division or remainder by zero in an operand
// that is evaluated (not the right of "&&" after 0 or of "||" after
// another value, not the branch of "?" that is not taken) is reported and
// gives the left operand (its magnitude, when both are signed), and
// expressions may be joined by commas, which give the value of the last.
#include "preprocessor/internal/expression.hpp"

#include <climits>

#include "common/format.hpp"
#include "common/line_counter.hpp"
#include "platform/encoding.hpp"

namespace quorix::preprocessor {

namespace {

// The operator's form after macro replacement: its name followed by the
// no-expand mark, since "defined" is a macro whose body is its own name.
constexpr std::string_view DEFINED_MARKED = "defined\xFF";

// The non-local exit of a syntax error; it never leaves the preprocessor.
struct ExpressionError {};

// Nesting deeper than this (parentheses, unary operators, conditional
// operators in a chain, nested "__eval__") is a syntax error rather than
// a recursion without bound.
constexpr int MAX_EXPRESSION_NESTING = 256;

// Folded codes of the two-character operators.
constexpr int OP_SHIFT_LEFT = 'b';
constexpr int OP_SHIFT_RIGHT = 'c';
constexpr int OP_LESS_EQUAL = 'd';
constexpr int OP_GREATER_EQUAL = 'e';
constexpr int OP_NOT_EQUAL = 'f';
constexpr int OP_EQUAL = 'g';
constexpr int OP_AND = 'h';
constexpr int OP_OR = 'i';

int binary_precedence(int code) {
    switch (code) {
        case '?': return 0;
        case OP_OR: return 1;
        case OP_AND: return 2;
        case '|': return 3;
        case '^': return 4;
        case '&': return 5;
        case OP_EQUAL:
        case OP_NOT_EQUAL: return 6;
        case '<':
        case '>':
        case OP_LESS_EQUAL:
        case OP_GREATER_EQUAL: return 7;
        case OP_SHIFT_LEFT:
        case OP_SHIFT_RIGHT: return 8;
        case '+':
        case '-': return 9;
        case '*':
        case '/':
        case '%': return 10;
        default: return 11;
    }
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 100;
}

std::int32_t wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

using Value = ExpressionParser::Value;

Value signed_value(std::int64_t v) { return Value{static_cast<std::uint64_t>(v), false}; }
Value truth(bool b) { return Value{b ? 1u : 0u, false}; }
std::int32_t narrow(Value v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits)); }

std::int32_t apply_operator(int op, std::int32_t a, std::int32_t b) {
    const std::uint32_t ua = static_cast<std::uint32_t>(a);
    const std::uint32_t ub = static_cast<std::uint32_t>(b);
    switch (op) {
        case '*': return wrap(ua * ub);
        case '+': return wrap(ua + ub);
        case '-': return wrap(ua - ub);
        case '/':
            if (b == 0) return 0;
            if (a == INT32_MIN && b == -1) return INT32_MIN;
            return a / b;
        case '%':
            if (b == 0 || b == -1) return 0;
            return a % b;
        case OP_SHIFT_LEFT: {
            const unsigned n = ub & 0xFF;
            return n >= 32 ? 0 : wrap(ua << n);
        }
        case OP_SHIFT_RIGHT: {
            const unsigned n = ub & 0xFF;
            if (n >= 32) return a < 0 ? -1 : 0;
            return a >> n;
        }
        case '<': return a < b;
        case '>': return a > b;
        case OP_LESS_EQUAL: return a <= b;
        case OP_GREATER_EQUAL: return a >= b;
        case OP_EQUAL: return a == b;
        case OP_NOT_EQUAL: return a != b;
        case '&': return a & b;
        case '^': return a ^ b;
        case '|': return a | b;
        case OP_AND: return a != 0 && b != 0;
        case OP_OR: return a != 0 || b != 0;
        default: return 0;
    }
}

// The operators on 64-bit values with C's conversions.  Division and
// remainder by zero give the left operand as the host compiler does (its
// magnitude when the operation is signed; the caller reports it); the
// overflowing quotient of the smallest value by -1 is that value again.
std::uint64_t shift_left(std::uint64_t bits, std::uint64_t count) { return count >= 64 ? 0 : bits << count; }
std::uint64_t shift_right(Value a, std::uint64_t count) {
    if (a.is_unsigned) return count >= 64 ? 0 : a.bits >> count;
    const auto v = static_cast<std::int64_t>(a.bits);
    if (count >= 64) return v < 0 ? ~std::uint64_t{0} : 0;
    return static_cast<std::uint64_t>(v >> count);
}

Value apply_modern(int op, Value a, Value b) {
    const bool u = a.is_unsigned || b.is_unsigned;
    const auto sa = static_cast<std::int64_t>(a.bits);
    const auto sb = static_cast<std::int64_t>(b.bits);
    switch (op) {
        case '*': return Value{a.bits * b.bits, u};
        case '+': return Value{a.bits + b.bits, u};
        case '-': return Value{a.bits - b.bits, u};
        case '/':
            if (b.bits == 0) return Value{!u && sa < 0 ? 0 - a.bits : a.bits, a.is_unsigned};
            if (u) return Value{a.bits / b.bits, true};
            if (sa == INT64_MIN && sb == -1) return a;
            return signed_value(sa / sb);
        case '%':
            if (b.bits == 0) return Value{!u && sa < 0 ? 0 - a.bits : a.bits, a.is_unsigned};
            if (u) return Value{a.bits % b.bits, true};
            if (sb == -1) return signed_value(0);
            return signed_value(sa % sb);
        case OP_SHIFT_LEFT:
        case OP_SHIFT_RIGHT: {
            // A negative count shifts the other way.
            bool left = op == OP_SHIFT_LEFT;
            std::uint64_t count = b.bits;
            if (!b.is_unsigned && sb < 0) {
                left = !left;
                count = 0 - b.bits;
            }
            return Value{left ? shift_left(a.bits, count) : shift_right(a, count), a.is_unsigned};
        }
        case '<': return truth(u ? a.bits < b.bits : sa < sb);
        case '>': return truth(u ? a.bits > b.bits : sa > sb);
        case OP_LESS_EQUAL: return truth(u ? a.bits <= b.bits : sa <= sb);
        case OP_GREATER_EQUAL: return truth(u ? a.bits >= b.bits : sa >= sb);
        case OP_EQUAL: return truth(a.bits == b.bits);
        case OP_NOT_EQUAL: return truth(a.bits != b.bits);
        case '&': return Value{a.bits & b.bits, u};
        case '^': return Value{a.bits ^ b.bits, u};
        case '|': return Value{a.bits | b.bits, u};
        case OP_AND: return truth(a.bits != 0 && b.bits != 0);
        case OP_OR: return truth(a.bits != 0 || b.bits != 0);
        default: return signed_value(0);
    }
}

// Restores a value however the scope is left.
template <typename T>
class Restore {
public:
    Restore(T& place, T value) : place_(place), saved_(place) { place_ = value; }
    ~Restore() { place_ = saved_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& place_;
    T saved_;
};

}  // namespace

std::int32_t char_constant_value(std::string_view text) {
    std::uint32_t v = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] != '\'') {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (platform::is_sjis_lead(c) && i + 1 < n) {
            const auto code = static_cast<std::uint16_t>((c << 8) | static_cast<unsigned char>(text[i + 1]));
            v = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(code)));
            i += 2;
            continue;
        }
        unsigned value = c;
        ++i;
        if (c == '\\' && i < n) {
            const unsigned char d = static_cast<unsigned char>(text[i++]);
            switch (d) {
                case 'a': value = 7; break;
                case 'b': value = 8; break;
                case 'f': value = 12; break;
                case 'n': value = 10; break;
                case 'r': value = 13; break;
                case 't': value = 9; break;
                case 'v': value = 11; break;
                case 'x':
                    value = 0;
                    for (int k = 0; k < 3 && i < n && digit_value(text[i]) < 16; ++k) value = value * 16 + digit_value(text[i++]);
                    value &= 0xFF;
                    break;
                default:
                    if (d >= '0' && d <= '7') {
                        value = d - '0';
                        for (int k = 1; k < 3 && i < n && text[i] >= '0' && text[i] <= '7'; ++k)
                            value = value * 8 + (text[i++] - '0');
                        value &= 0xFF;
                    } else {
                        value = d;
                    }
            }
        }
        v = v * 256 + value;
    }
    return wrap(v);
}

namespace {

bool is_hex(char c) { return digit_value(c) < 16; }

// The value of one character or escape sequence of a constant at i, which
// moves past it; for a narrow constant kept in 8 bits.
std::uint32_t next_char_value(std::string_view text, size_t& i, bool narrow_char) {
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    if (c != '\\' || i >= text.size()) {
        if (narrow_char || c < 0x80) return c;
        // A character beyond ASCII, written in UTF-8.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        std::uint32_t v = c & (0x3F >> more);
        while (more-- > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            v = (v << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
        return v;
    }
    const unsigned char d = static_cast<unsigned char>(text[i++]);
    std::uint32_t v = 0;
    switch (d) {
        case 'a': return 7;
        case 'b': return 8;
        case 'e':
        case 'E': return 27;
        case 'f': return 12;
        case 'n': return 10;
        case 'r': return 13;
        case 't': return 9;
        case 'v': return 11;
        case 'x':
            while (i < text.size() && is_hex(text[i])) v = v * 16 + static_cast<std::uint32_t>(digit_value(text[i++]));
            return narrow_char ? v & 0xFF : v;
        case 'u':
        case 'U':
            for (int k = d == 'u' ? 4 : 8; k > 0 && i < text.size() && is_hex(text[i]); --k)
                v = v * 16 + static_cast<std::uint32_t>(digit_value(text[i++]));
            return v;
        default:
            if (d >= '0' && d <= '7') {
                v = d - '0';
                for (int k = 1; k < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k)
                    v = v * 8 + static_cast<std::uint32_t>(text[i++] - '0');
                return narrow_char ? v & 0xFF : v;
            }
            return d;
    }
}

}  // namespace

// A character constant as the host compiler values it: a plain one of one
// character is a signed char, of several the int made of their bytes; L
// gives the signed 32-bit wchar_t, u and U the unsigned char16_t and
// char32_t, each of the last character.  (u8 constants are C23.)
ExpressionParser::Value ExpressionParser::modern_char_constant(std::string_view prefix, std::string_view text) {
    const bool narrow_char = prefix.empty();
    std::uint32_t v = 0;
    int count = 0;
    size_t i = 0;
    while (i < text.size() && text[i] != '\'') {
        const std::uint32_t c = next_char_value(text, i, narrow_char);
        v = narrow_char ? (v << 8) | c : c;
        ++count;
    }
    if (prefix.empty()) {
        if (count == 1) return signed_value(static_cast<std::int8_t>(static_cast<std::uint8_t>(v)));
        return signed_value(static_cast<std::int32_t>(v));
    }
    if (prefix == "L") return signed_value(static_cast<std::int32_t>(v));
    if (prefix == "u") return Value{v & 0xFFFF, true};
    return Value{v, true};
}

namespace {

// The base of a number and where its digits start: 0x (0b with binary)
// gives 16 (2) and skips the prefix, a leading 0 gives 8 (with
// octal_skips_zero, the 0 is no digit), anything else 10.
int number_base(std::string_view text, bool binary, bool octal_skips_zero, size_t& start) {
    start = 0;
    if (text.size() >= 2 && text[0] == '0') {
        const char x = text[1];
        if (x == 'x' || x == 'X' || (binary && (x == 'b' || x == 'B'))) {
            start = 2;
            return x == 'x' || x == 'X' ? 16 : 2;
        }
    }
    if (text.empty() || text[0] != '0') return 10;
    if (octal_skips_zero) start = 1;
    return 8;
}

}  // namespace

// An integer constant as C reads it: the prefix 0x or 0b, or 0 for octal;
// the suffixes u, l and ll in either order.  Anything else is reported, and
// the expression counts as 0.
ExpressionParser::Value ExpressionParser::modern_number(std::string_view text) {
    size_t i;
    const int base = number_base(text, true, false, i);
    const size_t digits_start = i;
    std::uint64_t v = 0;
    while (i < text.size() && digit_value(text[i]) < base)
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(digit_value(text[i++]));
    bool is_unsigned = false;
    int longs = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == 'u' || c == 'U') && !is_unsigned) {
            is_unsigned = true;
        } else if ((c == 'l' || c == 'L') && longs == 0) {
            longs = 1;
            if (i + 1 < text.size() && text[i + 1] == c) {
                longs = 2;
                ++i;
            }
        } else {
            break;
        }
    }
    if (i < text.size() || i == digits_start) {
        diag_.error(msg::BAD_NUMBER, text);
        abandon_expression();
    }
    // A constant too large for intmax_t has the unsigned type.
    return Value{v, is_unsigned || v > static_cast<std::uint64_t>(INT64_MAX)};
}

std::int32_t ExpressionParser::parse_number(std::string_view text) {
    size_t i;
    const int base = number_base(text, false, true, i);
    std::uint32_t v = 0;
    while (i < text.size() && digit_value(text[i]) < base) v = v * base + digit_value(text[i++]);
    while (i < text.size() && (text[i] == 'u' || text[i] == 'U' || text[i] == 'l' || text[i] == 'L')) ++i;
    if (i < text.size()) diag_.error(msg::BAD_NUMBER, text);
    return wrap(v);
}

int ExpressionParser::fold_operator(int code) {
    if (code != '!' && code != '&' && code != '<' && code != '=' && code != '>' && code != '|') return code;
    const int c = input_.read_char_or_die();
    switch (code) {
        case '!': if (c == '=') return OP_NOT_EQUAL; break;
        case '&': if (c == '&') return OP_AND; break;
        case '<':
            if (c == '<') return OP_SHIFT_LEFT;
            if (c == '=') return OP_LESS_EQUAL;
            break;
        case '=': if (c == '=') return OP_EQUAL; break;
        case '>':
            if (c == '>') return OP_SHIFT_RIGHT;
            if (c == '=') return OP_GREATER_EQUAL;
            break;
        case '|': if (c == '|') return OP_OR; break;
    }
    input_.unget_char(c);
    return code;
}

void ExpressionParser::next_expression_token() { expr_token_ = fold_operator(expander_.skip_expanded_blanks()); }

void ExpressionParser::next_raw_expression_token() { expr_token_ = fold_operator(tok_.skip_blanks()); }

void ExpressionParser::expect_token(int code) {
    if (expr_token_ != code) expression_error();
}

// A line feed read as the current token has been counted already: a
// message about it belongs to the line it ends.
void ExpressionParser::report(TextId text, std::string_view arg) {
    const IncludeFrame* frame = input_.current_frame();
    if (expr_token_ == '\n' && frame != nullptr)
        diag_.error_at(text, arg, &frame->file_name, previous_line_number(frame->line));
    else
        diag_.error(text, arg);
}

void ExpressionParser::expression_error() {
    // The end of the line is named in words: a message is one line.
    if (expr_token_ == '\n')
        report(msg::EXPRESSION_CUT_SHORT);
    else
        report(msg::EXPRESSION_ERROR, area_.token());
    abandon_expression();
}

void ExpressionParser::abandon_expression() {
    while (tok_.last_token_class() != '\n') tok_.next_token_or_die();
    // Outside #if and #elif the line feed still ends the directive.
    if (!in_condition_) input_.unget_char('\n');
    throw ExpressionError{};
}

ExpressionParser::Value ExpressionParser::parse_expression(int level) {
    Restore<int> depth(expression_depth_, expression_depth_ + 1);
    if (expression_depth_ > MAX_EXPRESSION_NESTING) expression_error();
    next_expression_token();
    return parse_level(level);
}

// The operators of each level from the highest down to level are taken as
// they come, each with its right operand one level higher: operators of
// one level group from the left, "?" (level 0) from the right.
ExpressionParser::Value ExpressionParser::parse_level(int level) {
    Value v = parse_operand();
    for (int precedence = binary_precedence(expr_token_); precedence < 11 && precedence >= level;
         precedence = binary_precedence(expr_token_)) {
        const int op = expr_token_;
        if (op == '?') return parse_conditional(v);
        // Both operands are always parsed and evaluated; the right one of
        // "&&" after 0 and of "||" after another value counts as not
        // evaluated.
        const bool decided = (op == OP_AND && v.bits == 0) || (op == OP_OR && v.bits != 0);
        Value r;
        {
            Restore<int> unevaluated(unevaluated_, unevaluated_ + (decided ? 1 : 0));
            r = parse_expression(precedence + 1);
        }
        if (modern_ && (op == '/' || op == '%') && r.bits == 0 && unevaluated_ == 0) report(msg::DIVISION_BY_ZERO);
        v = modern_ ? apply_modern(op, v, r) : signed_value(apply_operator(op, narrow(v), narrow(r)));
    }
    return v;
}

// After "?": both branches are parsed and evaluated, the one not chosen
// counting as not evaluated; the middle one may hold commas (--modern).
ExpressionParser::Value ExpressionParser::parse_conditional(Value condition) {
    Value a;
    Value b;
    {
        Restore<int> unevaluated(unevaluated_, unevaluated_ + (condition.bits == 0 ? 1 : 0));
        a = parse_comma_expression();
    }
    expect_token(':');
    {
        Restore<int> unevaluated(unevaluated_, unevaluated_ + (condition.bits != 0 ? 1 : 0));
        b = parse_expression(0);
    }
    Value chosen = condition.bits != 0 ? a : b;
    // The result has the type both branches convert to.
    if (modern_) chosen.is_unsigned = a.is_unsigned || b.is_unsigned;
    return chosen;
}

// A whole expression: with --modern, as the host compiler accepts it, one
// or more joined by commas, the value that of the last.
ExpressionParser::Value ExpressionParser::parse_comma_expression() {
    Value v = parse_expression(0);
    while (modern_ && expr_token_ == ',') v = parse_expression(0);
    return v;
}

ExpressionParser::Value ExpressionParser::parse_operand() {
    Value v;
    switch (expr_token_) {
        case '(':
            v = parse_comma_expression();
            expect_token(')');
            next_expression_token();
            return v;
        case '-':
            v = parse_expression(11);
            if (modern_) return Value{0 - v.bits, v.is_unsigned};
            return signed_value(wrap(0u - static_cast<std::uint32_t>(narrow(v))));
        case '+': return parse_expression(11);
        case '~':
            v = parse_expression(11);
            if (modern_) return Value{~v.bits, v.is_unsigned};
            return signed_value(~narrow(v));
        case '!': return truth(parse_expression(11).bits == 0);
        case TOKEN_NUMBER:
            v = modern_ ? modern_number(area_.token()) : signed_value(parse_number(area_.token()));
            next_expression_token();
            return v;
        case '\'':
            v = modern_ ? modern_char_constant({}, area_.token().substr(1))
                        : signed_value(char_constant_value(area_.token().substr(1)));
            next_expression_token();
            return v;
        case TOKEN_IDENTIFIER:
            if (area_.token() == DEFINED_MARKED) return parse_defined();
            if (modern_ && is_char_prefix(area_.token()) && tok_.ending_char() == '\'') {
                // L'x', u'x', U'x': the constant follows the prefix.
                const std::string prefix(area_.token());
                tok_.next_token_or_die();
                v = modern_char_constant(prefix, area_.token().substr(1));
                next_expression_token();
                return v;
            }
            if (report_undefined_) diag_.error(msg::UNDEFINED_MACRO, area_.token());
            next_expression_token();
            return signed_value(0);
        default:
            expression_error();
    }
}

bool ExpressionParser::is_char_prefix(std::string_view word) {
    return word == "L" || word == "u" || word == "U";
}

// Whether the operand of defined names a macro.  With --modern, as the
// host compiler has it, a name that an earlier expansion marked is still
// that name, and a macro whose replacement is being read is defined.
bool ExpressionParser::names_macro(std::string_view name) const {
    if (!modern_) return macros_.find_enabled_macro(name) != nullptr;
    if (!name.empty() && static_cast<unsigned char>(name.back()) == NO_EXPAND_MARK) name.remove_suffix(1);
    const MacroEntry* e = macros_.find_macro(name);
    return e != nullptr && (e->flags & (MACRO_ENABLED | MACRO_EXPANDING)) != 0;
}

// The operand of defined, which is never replaced: a name, or a name in
// parentheses.
ExpressionParser::Value ExpressionParser::parse_defined() {
    next_raw_expression_token();
    Value v;
    if (expr_token_ == '(') {
        next_raw_expression_token();
        expect_token(TOKEN_IDENTIFIER);
        v = truth(names_macro(area_.token()));
        next_expression_token();
        expect_token(')');
        next_expression_token();
        return v;
    }
    // A name that is missing at the end of the line; the next line is not
    // read into this one.
    if (expr_token_ == '\n') expression_error();
    v = truth(names_macro(area_.token()));
    next_expression_token();
    return v;
}

// The value as the caller sees it: the 32-bit value, sign-extended, or the
// 64-bit value (an unsigned one as its bits).
std::int64_t ExpressionParser::result(Value v) const {
    return modern_ ? static_cast<std::int64_t>(v.bits) : narrow(v);
}

std::int64_t ExpressionParser::evaluate_expression_line() {
    const int kept_text = area_.mark();
    Restore<bool> condition(in_condition_, true);
    try {
        const Value v = parse_comma_expression();
        expect_token('\n');
        return result(v);
    } catch (const ExpressionError&) {
        area_.release_to(kept_text);
        return 0;
    }
}

std::int64_t ExpressionParser::evaluate_condition() {
    if (macros_.find_enabled_macro(DEFINED_NAME) == nullptr) diag_.fatal(msg::INTERNAL_ERROR);
    return evaluate_expression_line();
}

// "__eval__" followed by a parenthesised expression becomes the decimal
// value of the expression.  Inside #if and #elif a syntax error goes to
// their recovery point; elsewhere the outermost "__eval__" recovers: the
// rest of the line is dropped up to its line feed and the value is 0.
void ExpressionParser::expand_eval() {
    if (expander_.skip_expanded_blanks() != '(') {
        diag_.error(msg::MISSING_OPEN_PAREN, "__eval__");
        input_.unget_text(area_.token());
        return;
    }
    const bool recovers_here = !in_condition_ && eval_depth_ == 0;
    const int kept_text = area_.mark();
    Value v;
    {
        Restore<bool> undefined(report_undefined_, true);
        Restore<int> depth(eval_depth_, eval_depth_ + 1);
        try {
            v = parse_expression(0);
        } catch (const ExpressionError&) {
            if (!recovers_here) throw;
            area_.release_to(kept_text);
            input_.unget_char('0');
            return;
        }
    }
    if (expr_token_ != ')') {
        diag_.error(msg::MISSING_CLOSE_PAREN, "__eval__");
        // The line feed read in place of ")" still ends the line.
        if (expr_token_ == '\n') input_.unget_char('\n');
    }
    if (!modern_)
        input_.unget_text(format("%ld", static_cast<long>(narrow(v))));
    else if (v.is_unsigned)
        input_.unget_text(format("%llu", static_cast<unsigned long long>(v.bits)));
    else
        input_.unget_text(format("%lld", static_cast<long long>(v.bits)));
}

}  // namespace quorix::preprocessor
