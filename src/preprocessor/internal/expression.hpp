// Conditional expressions: the value of an #if or #elif line, and of the
// parenthesised expression after "__eval__".  The parser owns the state of
// an evaluation (the current token, whether undefined names are reported,
// how deeply it is nested); "__eval__" enters it again while it parses, so
// that state is saved and restored around each entry.  The values are
// 32-bit signed ones, or with --modern the 64-bit ones of C
// (expression.cpp says more).
#pragma once

#include <cstdint>
#include <string_view>

#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/input_reader.hpp"
#include "preprocessor/internal/macro_expander.hpp"
#include "preprocessor/internal/text_area.hpp"
#include "preprocessor/internal/tokenizer.hpp"
#include "preprocessor/macro_table.hpp"

namespace quorix::preprocessor {

class ExpressionParser {
public:
    ExpressionParser(MacroExpander& expander, Tokenizer& tok, InputReader& input, TextArea& area,
                     const MacroTable& macros, Diagnostics& diag, bool modern = false)
        : expander_(expander),
          tok_(tok),
          input_(input),
          area_(area),
          macros_(macros),
          diag_(diag),
          modern_(modern) {}
    ExpressionParser(const ExpressionParser&) = delete;
    ExpressionParser& operator=(const ExpressionParser&) = delete;

    // A value: its bits, and whether its type is unsigned (--modern only;
    // a classic value is a 32-bit signed one, sign-extended).
    struct Value {
        std::uint64_t bits = 0;
        bool is_unsigned = false;
    };

    // The value of the rest of an #if or #elif line, which is read through
    // its line feed; 0 after a syntax error.  A classic value is the
    // 32-bit one, sign-extended; a modern one the 64 bits.
    std::int64_t evaluate_condition();
    // "__eval__" has been read: pushes back the decimal value of the
    // parenthesised expression after it.
    void expand_eval();

private:
    std::int64_t evaluate_expression_line();
    std::int64_t result(Value v) const;
    Value parse_expression(int level);
    Value parse_level(int level);
    Value parse_conditional(Value condition);
    Value parse_comma_expression();
    Value parse_operand();
    Value parse_defined();
    bool names_macro(std::string_view name) const;
    static bool is_char_prefix(std::string_view word);
    void next_expression_token();
    void next_raw_expression_token();
    int fold_operator(int code);
    void expect_token(int code);
    // An error at the line of the current token.
    void report(TextId text, std::string_view arg = {});
    [[noreturn]] void expression_error();
    // Leaves the expression without a message of its own.
    [[noreturn]] void abandon_expression();
    std::int32_t parse_number(std::string_view text);
    Value modern_number(std::string_view text);
    Value modern_char_constant(std::string_view prefix, std::string_view text);

    MacroExpander& expander_;
    Tokenizer& tok_;
    InputReader& input_;
    TextArea& area_;
    const MacroTable& macros_;
    Diagnostics& diag_;
    const bool modern_;

    int expr_token_ = '\n';
    bool report_undefined_ = false;  // set while __eval__ evaluates
    bool in_condition_ = false;      // an #if or #elif is being evaluated
    int eval_depth_ = 0;             // __eval__ uses in progress
    int expression_depth_ = 0;       // nested parse_expression calls
    int unevaluated_ = 0;            // operands being parsed whose value is not used
};

// The value of a character constant, given its text after the opening quote.
std::int32_t char_constant_value(std::string_view text);

}  // namespace quorix::preprocessor
