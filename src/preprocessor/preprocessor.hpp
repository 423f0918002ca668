// The preprocessor of one source file: it reads the source and its
// included files, keeps macro definitions, conditional groups and the
// include record as a C preprocessor does, writes the work file (the main
// source line for line, with comments, literals, directive lines and
// skipped lines taken out and macros left unexpanded) and, with -E, the
// check report NAME.ERR.
//
// All per-file state lives in this object and the parts it owns; each
// preprocess_file starts it afresh.  The member functions are spread over
// one file per concern: the driver and directive dispatch
// (preprocessor.cpp), macro expansion and the built-in macros
// (macro_expansion.cpp), #define and #undef (define_directive.cpp), the
// expression evaluator (expression.cpp), conditional compilation
// (conditional.cpp), #include and the file search (include_directive.cpp),
// and #line, #error and #pragma (line_directive.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/run_context.hpp"
#include "platform/clock.hpp"
#include "platform/input_file.hpp"
#include "preprocessor/diagnostics.hpp"
#include "preprocessor/include_record.hpp"
#include "preprocessor/input_stack.hpp"
#include "preprocessor/macro_table.hpp"
#include "preprocessor/text_area.hpp"
#include "preprocessor/tokenizer.hpp"
#include "preprocessor/work_file.hpp"

namespace quorix::preprocessor {

class Preprocessor {
public:
    explicit Preprocessor(const RunContext& ctx);
    Preprocessor(const Preprocessor&) = delete;
    Preprocessor& operator=(const Preprocessor&) = delete;

    // Writes the work file (and with -E output_base + ".ERR") from
    // input_path + source_name.
    void preprocess_file(const std::string& source_name, const std::string& work_path,
                         const std::string& output_base);

    // The #include records of the last file, in the order they were met.
    IncludeList& include_list() { return include_list_; }

    // Test seams: where input files come from (InputFile::open by default),
    // and the clock read for __DATE__ and __TIME__.
    using InputOpener = std::function<std::unique_ptr<platform::InputFile>(const std::string& core_path)>;
    void set_input_opener(InputOpener opener) { opener_ = std::move(opener); }
    void set_clock(std::function<platform::LocalTime()> clock) { clock_ = std::move(clock); }
    // Test seam: called with the macro table when a file has been read,
    // before the table is released.
    void set_file_end_hook(std::function<void(const MacroTable&)> hook) { file_end_hook_ = std::move(hook); }

    // Test seam: the value of expression as the condition of an #if line
    // in a source of its own named "EXPR"; messages go to
    // output_base + ".ERR" with -E.
    std::int32_t evaluate_expression_for_test(const std::string& expression, const std::string& output_base);

private:
    enum class SkipResult { AtElse, AtEndif };
    struct ConditionalEntry {
        std::string file_name;
        int line = 0;
    };
    struct Arguments;

    // preprocessor.cpp
    void reset_file_state();
    void release_file_state();
    std::unique_ptr<platform::InputFile> open_input(const std::string& core_path);
    void run_directive_loop();
    void dispatch_directive();

    // include_directive.cpp
    // Opens name and pushes it; returns the path it was opened under, or
    // an empty text when it was refused or not found.
    std::string push_input_file(const std::string& name, char delimiter);
    void handle_include();
    void record_include(std::string_view name, int line, int level);

    // macro_expansion.cpp
    int next_expanded_token(int level);
    int next_expanded_token_or_die();
    int skip_expanded_blanks();
    bool expand_macro(MacroEntry& e, int level, int& result);
    void push_replacement(const MacroEntry& e, Arguments& args, int level);
    void push_stringized(std::string_view arg);
    void run_builtin(Builtin handler);
    void expand_eval();

    // define_directive.cpp
    void handle_define();
    void handle_undef();
    void trim_trailing_blanks(int start);

    // expression.cpp
    std::int32_t evaluate_condition();
    std::int32_t evaluate_expression_line();
    std::int32_t parse_expression(int level);
    std::int32_t parse_level(int level);
    std::int32_t parse_operand();
    void next_expression_token();
    void next_raw_expression_token();
    int fold_operator(int code);
    void expect_token(int code);
    [[noreturn]] void expression_error();
    std::int32_t parse_number(std::string_view text);

    // conditional.cpp
    void open_group();
    void handle_if();
    void handle_ifdef(bool wanted);
    void handle_else_elif();
    void handle_endif();
    void run_false_groups();
    SkipResult skip_false_group();

    // line_directive.cpp
    void handle_line();
    void handle_error();
    void handle_pragma();

    const RunContext& ctx_;
    Diagnostics diag_;
    TextArea area_;
    WorkFile work_;
    InputStack input_;
    MacroTable macros_;
    ExpansionStack expansions_;
    Tokenizer tok_;

    IncludeList include_list_;
    std::array<ConditionalEntry, MAX_CONDITIONAL_DEPTH> conditional_stack_;
    int conditional_depth_ = 0;
    platform::LocalTime build_time_;

    // Expression evaluation.
    int expr_token_ = '\n';
    bool report_undefined_ = false;  // set while __eval__ evaluates
    bool in_condition_ = false;      // an #if or #elif is being evaluated
    int eval_depth_ = 0;             // __eval__ uses in progress
    int expression_depth_ = 0;       // nested parse_expression calls

    InputOpener opener_;
    std::function<platform::LocalTime()> clock_;
    std::function<void(const MacroTable&)> file_end_hook_;
};

// The characters of a name up to and including its last '/', ':' or '\'.
std::string directory_prefix(std::string_view name);
// A name that designates the CLOCK device: CLOCK, or CLOCK. and anything,
// without regard to case.
bool is_clock_device(std::string_view name);
// The value of a character constant, given its text after the opening quote.
std::int32_t char_constant_value(std::string_view text);

}  // namespace quorix::preprocessor
