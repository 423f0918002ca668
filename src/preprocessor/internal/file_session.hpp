// Everything the preprocessor keeps while it reads one source file, and
// the directive handlers that work on it.  A session is made for each
// source file and lives exactly as long as the file is read: each file
// starts afresh, and whatever the session opened is closed when it ends,
// also when a fatal error ends it (the work file and what was written stay).
//
// The parts are built in the order they depend on each other: the open
// files (the diagnostics read their locations from them), the text area,
// the work file, the input reader, the macros, the tokenizer, the expander
// and the expression parser, which the expander calls back for "__eval__".
//
// The handlers are spread over one file per concern: the directive loop
// and dispatch (file_session.cpp), #define and #undef
// (define_directive.cpp), conditional compilation (conditional.cpp),
// #include and the file search (include_directive.cpp), #line, #error,
// #warning and #pragma (line_directive.cpp), what is read before the
// main source's first line (source_prelude.cpp), and the passing over of
// guarded headers (include_guard.cpp).
//
// With --modern (ctx.extended.modern) a session reads today's C: the host
// compiler's predefined macros are defined before the source is read, the
// limits are those of MODERN_LIMITS, and the parts take the forms of
// today's C (variadic macros, 64-bit #if arithmetic, the feature tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/macro_facts.hpp"
#include "common/run_context.hpp"
#include "platform/clock.hpp"
#include "platform/input_file.hpp"
#include "preprocessor/diagnostics.hpp"
#include "preprocessor/guarded_headers.hpp"
#include "preprocessor/include_record.hpp"
#include "preprocessor/macro_definition.hpp"
#include "preprocessor/internal/conditional_stack.hpp"
#include "preprocessor/internal/directive.hpp"
#include "preprocessor/internal/expansion_stack.hpp"
#include "preprocessor/internal/expression.hpp"
#include "preprocessor/internal/include_stack.hpp"
#include "preprocessor/internal/input_reader.hpp"
#include "preprocessor/internal/macro_expander.hpp"
#include "preprocessor/internal/text_area.hpp"
#include "preprocessor/internal/tokenizer.hpp"
#include "preprocessor/internal/work_file_writer.hpp"
#include "preprocessor/macro_table.hpp"
#include "preprocessor/preprocessor.hpp"
#include "project/source_settings.hpp"

namespace quorix::preprocessor {

// A name that designates the CLOCK device: CLOCK, or CLOCK. and anything,
// without regard to case.
bool is_clock_device(std::string_view name);

class FileSession final : private EvalExpansion, private HeaderSearch {
public:
    // The built-in macros and "defined" are registered at once, and the
    // macro settings of the source are taken up; the #include records are
    // added to include_list, which outlasts the session.  What the run
    // knows of guarded headers is asked and told through run_guards, when
    // given.
    FileSession(const RunContext& ctx, const Preprocessor::InputOpener& opener, platform::OutputFiles& output_files,
                const platform::LocalTime& build_time, IncludeList& include_list,
                const project::SourceSettings& settings, GuardedHeaders* run_guards = nullptr);
    FileSession(const FileSession&) = delete;
    FileSession& operator=(const FileSession&) = delete;

    // Writes the work file (and with -E output_base + ".ERR") from the
    // source source_name (one listed name) in source_folder.
    void preprocess(const std::string& source_folder, const std::string& source_name, const std::string& work_path,
                    const std::string& output_base);
    // The value of expression as the condition of an #if line in a source
    // of its own named "EXPR"; messages go to output_base + ".ERR" with -E.
    std::int64_t evaluate(const std::string& expression, const std::string& output_base);

    const MacroTable& macros() const { return macros_; }
    bool clock_read() const { return expander_.clock_read(); }
    // From now on every #define of the file and its includes (but those of
    // the source's settings) is added to definitions.
    void record_macro_definitions(MacroDefinitionList& definitions) { macro_definitions_ = &definitions; }
    // Where the #define and #undef lines met are noted for the analysis
    // (none by default).
    void record_macro_facts(MacroFacts* facts) { macro_facts_ = facts; }
    // Where the lines that skipped groups of the main source leave out are
    // recorded (nothing is recorded without it).
    void record_skipped_lines(SkippedLines* sink) { skipped_lines_ = sink; }

private:
    void expand_eval() override { parser_.expand_eval(); }
    bool header_exists(const std::string& name, char delimiter, bool next) override;

    // source_prelude.cpp
    // Macro settings to apply before the source is read, after those taken
    // up so far; they act as #define and #undef lines would.
    void apply_macro_settings(const std::vector<MacroSetting>& settings);
    // Reads the prelude: the macro settings, then the forced includes.
    void read_prelude();

    // file_session.cpp
    void run_directive_loop();
    void dispatch_directive();
    // The macros of the host compiler and of the standard (--modern).
    void define_host_macros();
    // Reads text made of directive lines, as if it stood before the source.
    void read_directive_text(const std::string& text);

    // include_guard.cpp
    // A directive is read from the top file; true when it is the file's
    // first directive.
    bool note_directive();
    // The first directive of an included file is an #ifndef of the defined
    // name in the current token: its groups are passed over.
    void skip_guard_group();
    // At the top of the directive loop: a watched file that has been read
    // to its end is remembered as guarded.
    void note_guarded_file_end();
    // Whether the file opened under path is a guarded one whose reading
    // would now pass over all of it.
    bool passes_over(const std::string& path) const;
    // After file has been opened under path: true when the run knew it as
    // guarded and this source did not; the source knows it now.
    bool learn_guard(const std::string& path, const platform::InputFile& file);

    // include_directive.cpp
    std::unique_ptr<platform::InputFile> open_input(const std::string& core_path, platform::InputKind kind);
    // A file found by the search for an include of name.
    struct FoundFile {
        std::unique_ptr<platform::InputFile> file;  // null when it is found nowhere or passed over
        bool passed_over = false;                   // found, and not opened: its guard is defined
        std::string opened;                         // the path it was opened under
        std::string pushed_name;                    // the name it is known by
        int search_index = FOUND_OUTSIDE_SEARCH;
        bool found() const { return file != nullptr || passed_over; }
    };
    // The search for an #include of name (an #include_next with next).
    // With pass_over_guarded, a guarded file whose guard is defined is
    // found without being opened.
    FoundFile find_input_file(const std::string& name, char delimiter, bool next, bool pass_over_guarded = false);
    std::string includer_folder(const IncludeFrame& includer) const;
    // Opens name and pushes it; returns the path it was opened under, or
    // an empty text when it was refused or not found.
    std::string push_input_file(const std::string& name, char delimiter, bool next = false);
    // Whether name is refused as the CLOCK device: in the classic mode
    // only; a source read as today's compilers read it (--modern) may well
    // include a clock.c or clock.h.
    bool refused_as_clock_device(std::string_view name) const;
    // #include, or #include_next (--modern) with next.
    void handle_include(bool next = false);
    void record_include(std::string_view name, int line, int level);

    // define_directive.cpp
    void handle_define();
    // A #define of name on the current line, for the recorded definitions.
    void note_macro_definition(std::string_view name);
    void handle_undef();

    // conditional.cpp
    void handle_if();
    // first: the #ifndef is the first directive of its file.
    void handle_ifdef(bool wanted, bool first = false);
    void handle_else_elif();
    void handle_endif();
    // True when the construct ended at its #endif with no group tested.
    bool run_false_groups();
    // Reads a skipped group up to the #else or #elif that divides it or
    // the #endif that ends the construct, and returns which of them.
    Directive skip_false_group();

    // line_directive.cpp
    void handle_line();
    void handle_error();
    void handle_warning();
    void handle_pragma();
    // Reports the text of an #error or #warning line (at most 99
    // characters) and ends the line.
    void report_directive_text(bool as_warning);

    const RunContext& ctx_;
    const Preprocessor::InputOpener& opener_;
    platform::OutputFiles& output_files_;
    const bool modern_;
    const Limits limits_;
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
    ConditionalStack conditionals_;
    IncludeList& include_list_;
    MacroDefinitionList* macro_definitions_ = nullptr;
    const project::SourceSettings& settings_;
    // The folders searched after the includer's own, for quoted and for
    // bracketed names.
    std::vector<project::SearchFolder> quoted_search_;
    std::vector<project::SearchFolder> bracketed_search_;
    std::string prelude_;         // the directive lines of the macro settings
    std::string body_scratch_;    // room for the fast path of #define bodies
    bool in_prelude_ = false;     // the prelude is being read
    MacroFacts* macro_facts_ = nullptr;
    bool source_started_ = false;  // the main source is being read (after the prelude and the host's macros)
    // The main-source line a directive read now is noted at (0 before the
    // main source).
    int main_source_line() const { return source_started_ ? files_.bottom_frame().line : 0; }

    // The included files known to be guarded, by the path they were
    // opened under (an empty name: the run was asked and did not know the
    // file), and what the run knows.
    std::unordered_map<std::string, HeaderGuard> guarded_files_;
    GuardedHeaders* const run_guards_;
    SkippedLines* skipped_lines_ = nullptr;

    std::string source_folder_;  // where the main source was found
    std::string source_path_;    // the name it is known by: source_folder_ + its listed name
};

}  // namespace quorix::preprocessor
