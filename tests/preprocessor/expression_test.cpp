// Conditional expressions: every operator and level, 32-bit arithmetic,
// the three number bases, character constants, defined, and the syntax
// errors, which name the token where parsing stopped and count as 0.  Each
// expression stands on the first line of a source of its own named EXPR.
#include <climits>
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

struct ExpressionCase {
    std::string expression;
    std::int32_t value;
    std::string messages = "";
};

void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.expression; }

class ExpressionTest : public PreprocessorTest, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(ExpressionTest, Value) {
    const ExpressionCase& c = GetParam();
    EXPECT_EQ(pp().evaluate_expression_for_test(c.expression, "A"), c.value);
    EXPECT_EQ(messages(), c.messages);
}

std::string syntax_error_at(const std::string& token, int line = 1) {
    return "EXPR " + std::to_string(line) + ": #if または #elif 中の " + token + " の近くに誤りがあります\n";
}

INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionTest,
    ::testing::Values(
        // Conditional operator: both branches parsed, nesting to the right.
        ExpressionCase{"1 ? 2 : 3", 2}, ExpressionCase{"0 ? 1 : 0 ? 4 : 5", 5},
        ExpressionCase{"0 || 0 ? 6 : 7", 7}, ExpressionCase{"1 ? 0 ? 8 : 9 : 10", 9},
        // Logical, bitwise, equality, relational levels.
        ExpressionCase{"1 || 0 && 0", 1}, ExpressionCase{"0 || 2", 1}, ExpressionCase{"2 && 3", 1},
        ExpressionCase{"1 && 0", 0}, ExpressionCase{"1 | 2 ^ 3 & 4", 3}, ExpressionCase{"6 ^ 3", 5},
        ExpressionCase{"6 & 3", 2}, ExpressionCase{"6 | 3", 7}, ExpressionCase{"3 == 3 & 1", 1},
        ExpressionCase{"1 != 2", 1}, ExpressionCase{"1 == 2", 0}, ExpressionCase{"1 < 2 == 1", 1},
        ExpressionCase{"-1 < 0", 1}, ExpressionCase{"2 > 1", 1}, ExpressionCase{"2 <= 2", 1},
        ExpressionCase{"3 >= 4", 0},
        // Shifts: the low 8 bits of the count; 32 and more shift everything out.
        ExpressionCase{"1 + 2 << 1", 6}, ExpressionCase{"-8 >> 1", -4}, ExpressionCase{"-1 >> 40", -1},
        ExpressionCase{"5 >> 40", 0}, ExpressionCase{"1 << 40", 0}, ExpressionCase{"1 << 257", 2},
        ExpressionCase{"1 << 31", INT32_MIN},
        // Additive and multiplicative, left-associative, modulo 2^32.
        ExpressionCase{"2 + 3 * 4", 14}, ExpressionCase{"(2 + 3) * 4", 20}, ExpressionCase{"10 - 2 - 3", 5},
        ExpressionCase{"2 * 3 % 4", 2}, ExpressionCase{"100 / 10 / 5", 2}, ExpressionCase{"7 / -2", -3},
        ExpressionCase{"7 % -2", 1}, ExpressionCase{"-7 % 2", -1}, ExpressionCase{"-7 / 2", -3},
        ExpressionCase{"2147483647 + 1", INT32_MIN}, ExpressionCase{"65536 * 65536", 0},
        ExpressionCase{"(-2147483647 - 1) / -1", INT32_MIN}, ExpressionCase{"(-2147483647 - 1) % -1", 0},
        ExpressionCase{"1 / 0", 0}, ExpressionCase{"5 % 0", 0}, ExpressionCase{"(1 / 0) + 3", 3},
        // Prefix operators.
        ExpressionCase{"-(3)", -3}, ExpressionCase{"+4", 4}, ExpressionCase{"~0", -1}, ExpressionCase{"!0", 1},
        ExpressionCase{"!5", 0}, ExpressionCase{"- - 3", 3}, ExpressionCase{"-2147483647 - 1 == ~2147483647", 1}));

INSTANTIATE_TEST_SUITE_P(
    Operands, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"0x10 == 16", 1}, ExpressionCase{"010 == 8", 1}, ExpressionCase{"0XfF", 255},
        ExpressionCase{"4294967295 == -1", 1}, ExpressionCase{"12UL", 12}, ExpressionCase{"0x1fL", 31},
        ExpressionCase{"7lu", 7}, ExpressionCase{"0", 0},
        ExpressionCase{"1.5", 1, "EXPR 1: 1.5 は不正な数です\n"},
        ExpressionCase{"08", 0, "EXPR 1: 08 は不正な数です\n"},
        ExpressionCase{"12abc", 12, "EXPR 1: 12abc は不正な数です\n"},
        // Character constants.
        ExpressionCase{"'A' == 65", 1}, ExpressionCase{"'ab'", 0x6162}, ExpressionCase{"''", 0},
        ExpressionCase{"'\\n'", 10}, ExpressionCase{"'\\a' + '\\b' + '\\f' + '\\r' + '\\t' + '\\v'", 7 + 8 + 12 + 13 + 9 + 11},
        ExpressionCase{"'\\x41'", 65}, ExpressionCase{"'\\x1FF'", 255}, ExpressionCase{"'\\101'", 65},
        ExpressionCase{"'\\777'", 255}, ExpressionCase{"'\\''", 39}, ExpressionCase{"'\\q'", 'q'},
        ExpressionCase{"'\xff' == 0", 1},  // the byte 0xFF never comes from a file
        ExpressionCase{"'\x82\xa0'", -32096}, ExpressionCase{"'a\x82\xa0'", -32096},
        ExpressionCase{"'\x82\xa0" "b'", -32096 * 256 + 'b'},
        // defined in its three forms; its operand is never replaced.
        ExpressionCase{"defined __FILE__", 1}, ExpressionCase{"defined(__LINE__)", 1},
        ExpressionCase{"defined ( __DATE__ ) + defined NOPE", 1}, ExpressionCase{"defined 1", 0},
        // Names that are not macros count as 0 without a message.
        ExpressionCase{"NOPE", 0}, ExpressionCase{"NOPE + 1", 1}));

// An expression that the end of its line cuts short: the message names it
// in words, on the line of the expression.
const std::string CUT_SHORT = "EXPR 1: #if または #elif の式が行の終わりで途切れています\n";

INSTANTIATE_TEST_SUITE_P(
    SyntaxErrors, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"1 2", 0, syntax_error_at("2")}, ExpressionCase{"1 +", 0, CUT_SHORT},
        ExpressionCase{"(1", 0, CUT_SHORT}, ExpressionCase{"1 = 2", 0, syntax_error_at("=")},
        ExpressionCase{"\"s\"", 0, syntax_error_at("\"s\"")}, ExpressionCase{"", 0, CUT_SHORT},
        ExpressionCase{")", 0, syntax_error_at(")")}, ExpressionCase{"1 ? 2", 0, CUT_SHORT},
        ExpressionCase{"1 : 2", 0, syntax_error_at(":")}, ExpressionCase{"1 < = 2", 0, syntax_error_at("=")},
        ExpressionCase{"1 >= 2 >", 0, CUT_SHORT}, ExpressionCase{"defined", 0, CUT_SHORT},
        ExpressionCase{"defined(1)", 0, syntax_error_at("1")}, ExpressionCase{"defined(X", 0, CUT_SHORT},
        ExpressionCase{"1 , 2", 0, syntax_error_at(",")}, ExpressionCase{"08 +", 0, "EXPR 1: 08 は不正な数です\n" + CUT_SHORT},
        ExpressionCase{std::string(300, '(') + "1" + std::string(300, ')'), 0, syntax_error_at("(")},
        ExpressionCase{std::string(200, '(') + "1" + std::string(200, ')'), 1}));

}  // namespace
}  // namespace quorix::test
