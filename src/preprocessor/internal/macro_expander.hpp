// The macro expander: a token reader that delivers the tokens after macro
// replacement.  It works by pushing text back: a macro name is replaced by
// its body with the arguments put in, and reading goes on at the start of
// that text, so that the replacement is scanned again.  It is used only
// where the preprocessor must understand text: #include and #line
// operands, #if and #elif expressions and the expression of "__eval__".
// The built-in macros are here too; "__eval__" is handed to the
// expression parser through EvalExpansion.
//
// With --modern (a HostCompiler given) the expander also reads variadic
// macros and the built-ins of today's C: __has_attribute,
// __has_c_attribute and __has_builtin, answered from the host compiler's
// answers; __has_include and __has_include_next, answered by the file
// search through HeaderSearch; and the _Pragma operator, which is removed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/host_compiler.hpp"
#include "platform/clock.hpp"
#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/expansion_stack.hpp"
#include "preprocessor/internal/input_reader.hpp"
#include "preprocessor/internal/text_area.hpp"
#include "preprocessor/internal/tokenizer.hpp"
#include "preprocessor/macro_table.hpp"

namespace quorix::preprocessor {

class MacroArguments;
class KeptText;

// What the expander asks for when it meets "__eval__": the parenthesised
// expression after it, replaced by its value.  The expression parser
// answers, reading that expression through this same expander.
class EvalExpansion {
public:
    virtual void expand_eval() = 0;

protected:
    ~EvalExpansion() = default;
};

// What the expander asks for when it meets __has_include or
// __has_include_next: whether an #include (or #include_next) of name,
// written between double quotes or angle brackets (delimiter '"' or '<'),
// would find a file from where reading stands.
class HeaderSearch {
public:
    virtual bool header_exists(const std::string& name, char delimiter, bool next) = 0;

protected:
    ~HeaderSearch() = default;
};

class MacroExpander {
public:
    MacroExpander(Tokenizer& tok, InputReader& input, TextArea& area, MacroTable& macros, ExpansionStack& expansions,
                  Diagnostics& diag, platform::LocalTime build_time, EvalExpansion& eval,
                  const HostCompiler* host = nullptr, HeaderSearch* headers = nullptr)
        : tok_(tok),
          input_(input),
          area_(area),
          macros_(macros),
          expansions_(expansions),
          diag_(diag),
          build_time_(build_time),
          eval_(eval),
          host_(host),
          headers_(headers) {}
    MacroExpander(const MacroExpander&) = delete;
    MacroExpander& operator=(const MacroExpander&) = delete;

    // Whether __DATE__ or __TIME__ was expanded: the file's results then
    // hold the time of this run.
    bool clock_read() const { return clock_read_; }

    // The class of the next token after macro replacement; its text is the
    // current token.  TOKEN_END at the end of input or at the end of a
    // pushed-back argument.  Outside callers read at level 0; an argument
    // is expanded one level deeper.
    int next_expanded_token(int level);
    // next_expanded_token at level 0; the end of input is fatal.
    int next_expanded_token_or_die();
    // next_expanded_token_or_die past blanks, tabs, form feeds, vertical
    // tabs and 0x1A; a line feed is returned.
    int skip_expanded_blanks();

    // The name __BASE_FILE__ gives: the main source's (--modern).
    void set_base_file(const std::string& name) { base_file_ = name; }

private:
    struct Invocation;

    bool expand_macro(MacroEntry& e, int level, int& result);
    bool open_argument_list(const Invocation& call, int& result);
    int give_back_unfinished(const Invocation& call, MacroArguments& args, int level, KeptText& kept);
    void push_replacement(const MacroEntry& e, MacroArguments& args, int level);
    void separate_from_next_word();
    void push_argument(MacroArguments& args, int index, int flags, int level);
    void push_raw(std::string_view arg);
    void push_stringized(std::string_view arg);
    void run_builtin(Builtin handler);
    void push_file_name(std::string_view name);

    // feature_tests.cpp (--modern)
    void feature_test(Builtin which);
    std::int64_t attribute_answer(const FeatureAnswers& answers, int& cls);
    std::int64_t header_answer(int& cls, bool next);
    void pragma_operator();
    bool skip_to_close_paren(int cls);

    Tokenizer& tok_;
    InputReader& input_;
    TextArea& area_;
    MacroTable& macros_;
    ExpansionStack& expansions_;
    Diagnostics& diag_;
    const platform::LocalTime build_time_;  // taken once before the file is read
    EvalExpansion& eval_;
    const HostCompiler* host_;  // --modern only
    HeaderSearch* headers_;
    std::string base_file_;
    int counter_ = 0;  // the next value of __COUNTER__
    bool clock_read_ = false;  // __DATE__ or __TIME__ expanded
};

}  // namespace quorix::preprocessor
