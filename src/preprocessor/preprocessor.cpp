// The driver of one source file and the directive dispatch.  The directive
// loop copies ordinary text of the main source to the work file token by
// token and hands every line that starts with "#" to its handler; every
// line of the main source yields exactly one line feed in the work file.
#include "preprocessor/preprocessor.hpp"

#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "common/report_output.hpp"

namespace quorix::preprocessor {

Preprocessor::Preprocessor(const RunContext& ctx)
    : ctx_(ctx),
      diag_(ctx.options),
      area_(diag_),
      work_(diag_),
      input_(area_, work_, diag_),
      macros_(diag_),
      expansions_(diag_),
      tok_(input_, area_, work_, diag_, expansions_, ctx.options),
      opener_([](const std::string& path) { return platform::InputFile::open(path); }),
      clock_(platform::local_time) {
    diag_.attach(input_);
}

std::unique_ptr<platform::InputFile> Preprocessor::open_input(const std::string& core_path) {
    if (core_path.empty()) return nullptr;
    return opener_(core_path);
}

void Preprocessor::reset_file_state() {
    include_list_.clear();
    macros_.free_macro_table();
    area_.reset();
    input_.reset();
    expansions_.reset();
    tok_.reset();
    conditional_depth_ = 0;
    build_time_ = clock_();
    expr_token_ = '\n';
    report_undefined_ = false;
    in_condition_ = false;
    eval_depth_ = 0;
    expression_depth_ = 0;
    macros_.define_builtin("__FILE__", Builtin::File);
    macros_.define_builtin("__LINE__", Builtin::Line);
    macros_.define_builtin("__TIME__", Builtin::Time);
    macros_.define_builtin("__DATE__", Builtin::Date);
    macros_.define_builtin("__eval__", Builtin::Eval);
    macros_.define_macro(DEFINED_NAME, DEFINED_NAME, -1);
}

// After a fatal error: every stream is closed (what was written stays) and
// the work file is left where it is.
void Preprocessor::release_file_state() {
    input_.reset();
    work_.discard();
    diag_.discard_report();
}

void Preprocessor::preprocess_file(const std::string& source_name, const std::string& work_path,
                                   const std::string& output_base) {
    try {
        reset_file_state();
        const std::string source_path = ctx_.options.input_path + source_name;
        if (open_input(source_path) == nullptr) fatal_error(MSG_INPUT_OPEN);
        std::unique_ptr<platform::OutputFile> work = platform::OutputFile::create(work_path);
        if (work == nullptr) fatal_error(MSG_WORK_FILE);
        work_.open(std::move(work));
        if (ctx_.options.mode(MODE_ERROR_REPORT)) diag_.open_report(output_base + ".ERR", report_encoding(ctx_));
        push_input_file(source_path, ' ');
        run_directive_loop();
        work_.close_checked();
        diag_.close_report();
        if (file_end_hook_) file_end_hook_(macros_);
        macros_.free_macro_table();
    } catch (...) {
        release_file_state();
        throw;
    }
}

std::int32_t Preprocessor::evaluate_expression_for_test(const std::string& expression,
                                                        const std::string& output_base) {
    try {
        reset_file_state();
        if (ctx_.options.mode(MODE_ERROR_REPORT)) diag_.open_report(output_base + ".ERR", report_encoding(ctx_));
        input_.push_file(platform::InputFile::from_bytes(expression + "\n"), "EXPR");
        std::int32_t value = evaluate_condition();
        input_.reset();
        diag_.close_report();
        macros_.free_macro_table();
        return value;
    } catch (...) {
        release_file_state();
        throw;
    }
}

void Preprocessor::run_directive_loop() {
    bool at_line_start = true;
    for (;;) {
        int cls = tok_.next_token();
        if (cls == TOKEN_END) break;
        if (cls == '#' && at_line_start) {
            if (tok_.skip_blanks() == '\n') {
                work_.write_line_feed(input_.open_file_count());  // a null directive
                continue;
            }
            // The handler has consumed its line, or left the rest of it to
            // this loop; either way the next token is read at a line start.
            dispatch_directive();
            continue;
        }
        tok_.write_work_token();
        if (cls == '\n')
            at_line_start = true;
        else if (cls != ' ' && cls != '\t' && cls != '\v' && cls != '\f' && cls != '\r')
            at_line_start = false;
    }
    if (conditional_depth_ > 0) {
        const ConditionalEntry& open = conditional_stack_[conditional_depth_ - 1];
        diag_.error_at(msg::NO_ENDIF, {}, &open.file_name, open.line);
        --conditional_depth_;
    }
}

void Preprocessor::dispatch_directive() {
    const std::string_view name = area_.token();
    if (name == "include") return handle_include();
    if (name == "define") return handle_define();
    if (name == "undef") return handle_undef();
    if (name == "if") return handle_if();
    if (name == "ifdef") return handle_ifdef(true);
    if (name == "ifndef") return handle_ifdef(false);
    if (name == "elif" || name == "else") return handle_else_elif();
    if (name == "endif") return handle_endif();
    if (name == "line") return handle_line();
    if (name == "pragma") return handle_pragma();
    if (name == "error") return handle_error();
    diag_.error(msg::UNKNOWN_DIRECTIVE, name);
    tok_.finish_directive();
}

}  // namespace quorix::preprocessor
