// The arguments of one invocation of a function-like macro.  They are
// collected from the tokens after the "(" into the text area, above the
// macro's name: each argument's text with every run of blanks and line
// feeds made one blank, none at either end, and a terminator after it.
// Commas inside nested parentheses do not divide arguments.  An argument's
// expanded text is made the first time it is asked for, kept above the
// collected texts and given again for every later reference, so that an
// argument is expanded at most once per invocation.  All of it stays in
// the text area until the invocation releases it.
//
// The classic count takes an empty list for no argument and a comma right
// before ")" for no further one.  With --modern arguments are counted as C
// counts them: "()" is one empty argument of a macro that has parameters,
// "(a,)" two; and the last parameter of a variadic macro takes the rest of
// the list, commas and all, as one argument.
#pragma once

#include <string_view>

#include "preprocessor/internal/input_reader.hpp"
#include "preprocessor/internal/pp_constants.hpp"
#include "preprocessor/internal/text_area.hpp"
#include "preprocessor/internal/tokenizer.hpp"

namespace quorix::preprocessor {

class MacroExpander;

class MacroArguments {
public:
    // How the list ended: at its ")", at the start of a 101st argument, or
    // at the end of the input.
    enum class End { Closed, TooMany, InputEnded };

    MacroArguments(Tokenizer& tok, InputReader& input, TextArea& area, MacroExpander& expander, bool modern = false)
        : tok_(tok), input_(input), area_(area), expander_(expander), modern_(modern) {}
    MacroArguments(const MacroArguments&) = delete;
    MacroArguments& operator=(const MacroArguments&) = delete;

    // Collects the arguments of a macro with param_count parameters, the
    // last one variadic or not; the "(" has just been read.  Afterwards
    // current_class() is the class of the token at hand: the ")", or the
    // token that started the 101st argument.
    End collect(int param_count = 0, bool variadic = false);
    int current_class() const { return cls_; }

    int count() const { return count_; }
    // The argument's text as collected.
    std::string_view text(int index) const { return area_.text(start_[index], start_[index] + length_[index]); }
    // The argument's text after macro replacement, expanded at level + 1
    // the first time it is asked for.
    std::string_view expanded(int index, int level);
    // Whether the argument is given and holds a token once expanded.
    bool has_tokens(int index, int level);

    // After the input has ended inside the list: pushes back the end of
    // input and then the arguments collected so far, the unfinished one
    // included, separated by commas (and a comma after the last one when
    // any comma was read), so that they are read again in order.
    void give_back() const;

private:
    End collect_classic();
    // One argument, up to the "," or ")" at depth 0 that ends it (the rest
    // of the list: up to the ")"); false at the end of input.
    bool collect_one(bool rest = false);

    Tokenizer& tok_;
    InputReader& input_;
    TextArea& area_;
    MacroExpander& expander_;
    const bool modern_;

    int cls_ = 0;
    int count_ = 0;
    bool any_comma_ = false;
    int start_[MAX_MACRO_ARGS];
    int length_[MAX_MACRO_ARGS];
    int expanded_start_[MAX_MACRO_ARGS];
    int expanded_length_[MAX_MACRO_ARGS];
    // The unfinished argument when the input ended.
    int unfinished_start_ = 0;
    int unfinished_end_ = 0;
};

}  // namespace quorix::preprocessor
