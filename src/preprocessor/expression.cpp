// The expression parser.  Tokens come through macro replacement; the
// two-character operators are folded into one code each; the expression is
// parsed by precedence climbing over eleven levels and evaluated on 32-bit
// signed values while it is parsed (both operands of "&&", "||" and "?"
// are always evaluated).  A syntax error is reported once and leaves
// through ExpressionError to the recovery point of the #if or #elif, where
// the expression counts as 0.
#include "preprocessor/internal/expression.hpp"

#include <climits>

#include "common/format.hpp"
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

std::int32_t ExpressionParser::parse_number(std::string_view text) {
    size_t i = 0;
    int base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (!text.empty() && text[0] == '0') {
        base = 8;
        i = 1;
    }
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

void ExpressionParser::expression_error() {
    diag_.error(msg::EXPRESSION_ERROR, area_.token());
    while (tok_.last_token_class() != '\n') tok_.next_token_or_die();
    // Outside #if and #elif the line feed still ends the directive.
    if (!in_condition_) input_.unget_char('\n');
    throw ExpressionError{};
}

std::int32_t ExpressionParser::parse_expression(int level) {
    Restore<int> depth(expression_depth_, expression_depth_ + 1);
    if (expression_depth_ > MAX_EXPRESSION_NESTING) expression_error();
    next_expression_token();
    return parse_level(level);
}

std::int32_t ExpressionParser::parse_level(int level) {
    if (level == 11) return parse_operand();
    std::int32_t v = parse_level(level + 1);
    while (binary_precedence(expr_token_) == level) {
        const int op = expr_token_;
        if (op == '?') {
            const std::int32_t a = parse_expression(0);
            expect_token(':');
            const std::int32_t b = parse_expression(0);
            return v != 0 ? a : b;
        }
        const std::int32_t r = parse_expression(level + 1);
        v = apply_operator(op, v, r);
    }
    return v;
}

std::int32_t ExpressionParser::parse_operand() {
    std::int32_t v;
    switch (expr_token_) {
        case '(':
            v = parse_expression(0);
            expect_token(')');
            next_expression_token();
            return v;
        case '-': return wrap(0u - static_cast<std::uint32_t>(parse_expression(11)));
        case '+': return parse_expression(11);
        case '~': return ~parse_expression(11);
        case '!': return parse_expression(11) == 0;
        case TOKEN_NUMBER:
            v = parse_number(area_.token());
            next_expression_token();
            return v;
        case '\'':
            v = char_constant_value(area_.token().substr(1));
            next_expression_token();
            return v;
        case TOKEN_IDENTIFIER:
            if (area_.token() == DEFINED_MARKED) return parse_defined();
            if (report_undefined_) diag_.error(msg::UNDEFINED_MACRO, area_.token());
            next_expression_token();
            return 0;
        default:
            expression_error();
    }
}

// The operand of defined, which is never replaced: a name, or a name in
// parentheses.
std::int32_t ExpressionParser::parse_defined() {
    next_raw_expression_token();
    std::int32_t v;
    if (expr_token_ == '(') {
        next_raw_expression_token();
        expect_token(TOKEN_IDENTIFIER);
        v = macros_.find_enabled_macro(area_.token()) != nullptr;
        next_expression_token();
        expect_token(')');
        next_expression_token();
        return v;
    }
    // A name that is missing at the end of the line; the next line is not
    // read into this one.
    if (expr_token_ == '\n') expression_error();
    v = macros_.find_enabled_macro(area_.token()) != nullptr;
    next_expression_token();
    return v;
}

std::int32_t ExpressionParser::evaluate_expression_line() {
    const int kept_text = area_.mark();
    Restore<bool> condition(in_condition_, true);
    try {
        const std::int32_t v = parse_expression(0);
        expect_token('\n');
        return v;
    } catch (const ExpressionError&) {
        area_.release_to(kept_text);
        return 0;
    }
}

std::int32_t ExpressionParser::evaluate_condition() {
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
    std::int32_t v;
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
    input_.unget_text(format("%ld", static_cast<long>(v)));
}

}  // namespace quorix::preprocessor
