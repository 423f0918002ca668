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
#include "preprocessor/internal/directive.hpp"
#include "preprocessor/internal/expansion_stack.hpp"
#include "preprocessor/internal/expression.hpp"
#include "preprocessor/internal/include_stack.hpp"
#include "preprocessor/internal/input_reader.hpp"
#include "preprocessor/internal/macro_expander.hpp"
#include "preprocessor/macro_table.hpp"
#include "preprocessor/internal/text_area.hpp"
#include "preprocessor/internal/tokenizer.hpp"
#include "preprocessor/internal/work_file_writer.hpp"

namespace quorix::preprocessor {

class Preprocessor : private EvalExpansion {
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
    struct ConditionalEntry {
        std::string file_name;
        int line = 0;
    };

    // preprocessor.cpp
    void reset_file_state();
    void release_file_state();
    std::unique_ptr<platform::InputFile> open_input(const std::string& core_path);
    void run_directive_loop();
    void dispatch_directive();

    // include_directive.cpp
    void push_input_file(const std::string& name, char delimiter);
    void handle_include();
    void record_include(std::string_view name, int line, int level);


    // define_directive.cpp
    void handle_define();
    void handle_undef();

    // The expression parser's answer to "__eval__".
    void expand_eval() override { parser_.expand_eval(); }

    // conditional.cpp
    void open_group();
    void handle_if();
    void handle_ifdef(bool wanted);
    void handle_else_elif();
    void handle_endif();
    void run_false_groups();
    // Reads a skipped group up to the #else or #elif that divides it or
    // the #endif that ends the construct, and returns which of them.
    Directive skip_false_group();

    // line_directive.cpp
    void handle_line();
    void handle_error();
    void handle_pragma();

    const RunContext& ctx_;
    IncludeStack files_;
    Diagnostics diag_;
    TextArea area_;
    WorkFileWriter work_;
    InputReader input_;
    MacroTable macros_;
    ExpansionStack expansions_;
    Tokenizer tok_;
    MacroExpander expander_;
    ExpressionParser parser_;

    IncludeList include_list_;
    std::array<ConditionalEntry, MAX_CONDITIONAL_DEPTH> conditional_stack_;
    int conditional_depth_ = 0;
    platform::LocalTime build_time_;

    InputOpener opener_;
    std::function<platform::LocalTime()> clock_;
    std::function<void(const MacroTable&)> file_end_hook_;
};

// The characters of a name up to and including its last '/', ':' or '\'.
std::string directory_prefix(std::string_view name);
// A name that designates the CLOCK device: CLOCK, or CLOCK. and anything,
// without regard to case.
bool is_clock_device(std::string_view name);

}  // namespace quorix::preprocessor
