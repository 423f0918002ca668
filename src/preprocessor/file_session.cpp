// The session of one source file: its start, and the directive loop.  The
// loop copies ordinary text of the main source to the work file token by
// token and hands every line that starts with "#" to its handler; every
// line of the main source yields exactly one line feed in the work file.
#include "preprocessor/internal/file_session.hpp"

#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "platform/paths.hpp"

namespace quorix::preprocessor {

FileSession::FileSession(const RunContext& ctx, const Preprocessor::InputOpener& opener,
                         const platform::LocalTime& build_time, IncludeList& include_list)
    : ctx_(ctx),
      opener_(opener),
      diag_(ctx.options, files_),
      area_(diag_),
      work_(diag_),
      input_(files_, area_, work_, diag_),
      macros_(diag_),
      expansions_(diag_),
      tok_(input_, area_, work_, diag_, expansions_, ctx.options),
      expander_(tok_, input_, area_, macros_, expansions_, diag_, build_time, *this),
      parser_(expander_, tok_, input_, area_, macros_, diag_),
      conditionals_(diag_),
      include_list_(include_list) {
    macros_.define_builtin("__FILE__", Builtin::File);
    macros_.define_builtin("__LINE__", Builtin::Line);
    macros_.define_builtin("__TIME__", Builtin::Time);
    macros_.define_builtin("__DATE__", Builtin::Date);
    macros_.define_builtin("__eval__", Builtin::Eval);
    macros_.define_macro(DEFINED_NAME, DEFINED_NAME, -1);
}

void FileSession::preprocess(const std::string& source_folder, const std::string& source_name,
                             const std::string& work_path, const std::string& output_base) {
    source_folder_ = source_folder;
    source_path_ = source_folder + source_name;
    std::unique_ptr<platform::InputFile> source =
        open_input(platform::listed_file_path(source_folder, source_name), platform::InputKind::Source);
    if (source == nullptr) fatal_error(MSG_INPUT_OPEN);
    std::unique_ptr<platform::OutputFile> work = platform::OutputFile::create_private(work_path);
    if (work == nullptr) fatal_error(MSG_WORK_FILE);
    work_.open(std::move(work));
    if (ctx_.options.mode(MODE_ERROR_REPORT)) diag_.open_report(output_base + ".ERR");
    if (is_clock_device(source_path_)) diag_.fatal(msg::CLOCK_DEVICE);
    input_.push_file(std::move(source), source_path_);
    run_directive_loop();
    work_.close_checked();
    diag_.close_report();
}

std::int32_t FileSession::evaluate(const std::string& expression, const std::string& output_base) {
    if (ctx_.options.mode(MODE_ERROR_REPORT)) diag_.open_report(output_base + ".ERR");
    input_.push_file(platform::InputFile::from_bytes(expression + "\n"), "EXPR");
    const std::int32_t value = parser_.evaluate_condition();
    diag_.close_report();
    return value;
}

void FileSession::run_directive_loop() {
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
            if (tok_.last_token_class() == '\n') tok_.pass_ordinary_lines();
            continue;
        }
        tok_.write_work_token();
        if (cls == '\n') {
            at_line_start = true;
            tok_.pass_ordinary_lines();
        } else if (cls != ' ' && cls != '\t' && cls != '\v' && cls != '\f' && cls != '\r')
            at_line_start = false;
    }
    if (conditionals_.depth() > 0) {
        const ConditionalStack::Entry& open = conditionals_.innermost();
        diag_.error_at(msg::NO_ENDIF, {}, &open.file_name, open.line);
        conditionals_.close();
    }
}

void FileSession::dispatch_directive() {
    switch (directive_kind(area_.token())) {
        case Directive::Include: return handle_include();
        case Directive::Define: return handle_define();
        case Directive::Undef: return handle_undef();
        case Directive::If: return handle_if();
        case Directive::Ifdef: return handle_ifdef(true);
        case Directive::Ifndef: return handle_ifdef(false);
        case Directive::Elif:
        case Directive::Else: return handle_else_elif();
        case Directive::Endif: return handle_endif();
        case Directive::Line: return handle_line();
        case Directive::Pragma: return handle_pragma();
        case Directive::Error: return handle_error();
        case Directive::Unknown: break;
    }
    diag_.error(msg::UNKNOWN_DIRECTIVE, area_.token());
    tok_.finish_directive();
}

}  // namespace quorix::preprocessor
