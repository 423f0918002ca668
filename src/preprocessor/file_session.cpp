// The session of one source file: its start, and the directive loop.  The
// loop copies ordinary text of the main source to the work file token by
// token and hands every line that starts with "#" to its handler; every
// line of the main source yields exactly one line feed in the work file.
#include "preprocessor/internal/file_session.hpp"

#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "common/report_output.hpp"
#include "platform/paths.hpp"

namespace quorix::preprocessor {

FileSession::FileSession(const RunContext& ctx, const Preprocessor::InputOpener& opener,
                         platform::OutputFiles& output_files, const platform::LocalTime& build_time,
                         IncludeList& include_list, const project::SourceSettings& settings,
                         GuardedHeaders* run_guards)
    : ctx_(ctx),
      opener_(opener),
      output_files_(output_files),
      modern_(ctx.extended.modern),
      limits_(modern_ ? MODERN_LIMITS : CLASSIC_LIMITS),
      files_(limits_.open_files),
      diag_(ctx.options, files_, texts_of(ctx.language)),
      area_(diag_, limits_.text_area_size),
      work_(diag_),
      input_(files_, area_, work_, diag_),
      macros_(diag_),
      expansions_(diag_, limits_.expansion_depth),
      tok_(input_, area_, work_, diag_, expansions_, ctx.options, modern_),
      expander_(tok_, input_, area_, macros_, expansions_, diag_, build_time, *this,
                modern_ ? &ctx.host : nullptr, this),
      parser_(expander_, tok_, input_, area_, macros_, diag_, modern_),
      conditionals_(diag_, limits_.conditional_depth),
      include_list_(include_list),
      settings_(settings),
      quoted_search_(settings.search_folders(true, ctx.include_paths)),
      bracketed_search_(settings.search_folders(false, ctx.include_paths)),
      run_guards_(run_guards) {
    macros_.define_builtin("__FILE__", Builtin::File);
    macros_.define_builtin("__LINE__", Builtin::Line);
    macros_.define_builtin("__TIME__", Builtin::Time);
    macros_.define_builtin("__DATE__", Builtin::Date);
    macros_.define_builtin("__eval__", Builtin::Eval);
    macros_.define_macro(DEFINED_NAME, DEFINED_NAME, -1);
    // The host compiler's macros come before the settings of the source.
    if (modern_) define_host_macros();
    apply_macro_settings(settings.macros);
}

// The feature tests, _Pragma and the host compiler's further built-ins
// (__COUNTER__, __INCLUDE_LEVEL__, __BASE_FILE__, __FILE_NAME__,
// __TIMESTAMP__) are built in; the host compiler's macros
// come from [define], and the standard's own three, when [define] lacks
// them, with the values of C17 on a hosted system.
void FileSession::define_host_macros() {
    macros_.define_builtin("__has_attribute", Builtin::HasAttribute);
    macros_.define_builtin("__has_c_attribute", Builtin::HasCAttribute);
    macros_.define_builtin("__has_builtin", Builtin::HasBuiltin);
    macros_.define_builtin("__has_include", Builtin::HasInclude);
    macros_.define_builtin("__has_include_next", Builtin::HasIncludeNext);
    macros_.define_builtin("_Pragma", Builtin::Pragma);
    macros_.define_builtin("__COUNTER__", Builtin::Counter);
    macros_.define_builtin("__INCLUDE_LEVEL__", Builtin::IncludeLevel);
    macros_.define_builtin("__BASE_FILE__", Builtin::BaseFile);
    macros_.define_builtin("__FILE_NAME__", Builtin::FileName);
    macros_.define_builtin("__TIMESTAMP__", Builtin::Timestamp);
    std::string text;
    for (const std::string& definition : ctx_.host.predefined_macros) text += "#define " + definition + "\n";
    read_directive_text(text);
    text.clear();
    for (const char* standard : {"__STDC__ 1", "__STDC_VERSION__ 201710L", "__STDC_HOSTED__ 1"}) {
        const std::string_view definition(standard);
        if (macros_.find_enabled_macro(definition.substr(0, definition.find(' '))) == nullptr)
            text += "#define " + std::string(definition) + "\n";
    }
    read_directive_text(text);
}

// Nothing is written: the work file and the check report are not open yet.
void FileSession::read_directive_text(const std::string& text) {
    if (text.empty()) return;
    input_.push_file(platform::InputFile::from_bytes(text), "<built-in>");
    run_directive_loop();
}

void FileSession::preprocess(const std::string& source_folder, const std::string& source_name,
                             const std::string& work_path, const std::string& output_base) {
    source_folder_ = source_folder;
    source_path_ = source_folder + source_name;
    std::unique_ptr<platform::InputFile> source =
        open_input(platform::listed_file_path(source_folder, source_name), platform::InputKind::Source);
    if (source == nullptr) fatal_error(MSG_INPUT_OPEN, reading_culprit(source_path_));
    std::unique_ptr<platform::OutputFile> work = output_files_.create_private(work_path);
    if (work == nullptr) fatal_error(MSG_WORK_FILE, work_file_culprit(ctx_, work_path));
    if (ctx_.options.mode(MODE_ERROR_REPORT))
        diag_.open_report(output_base + ".ERR", report_encoding(ctx_), output_files_);
    if (refused_as_clock_device(source_path_)) diag_.fatal(msg::CLOCK_DEVICE);
    // Nothing of the prelude reaches the work file, which is handed over
    // only afterwards.
    read_prelude();
    work_.open(std::move(work));
    expander_.set_base_file(source_path_);
    input_.push_file(std::move(source), source_path_);
    source_started_ = true;
    run_directive_loop();
    work_.close_checked();
    diag_.close_report();
}

std::int64_t FileSession::evaluate(const std::string& expression, const std::string& output_base) {
    if (ctx_.options.mode(MODE_ERROR_REPORT))
        diag_.open_report(output_base + ".ERR", report_encoding(ctx_), output_files_);
    input_.push_file(platform::InputFile::from_bytes(expression + "\n"), "EXPR");
    const std::int64_t value = parser_.evaluate_condition();
    diag_.close_report();
    return value;
}

void FileSession::run_directive_loop() {
    bool at_line_start = true;
    for (;;) {
        if (const IncludeFrame* top = input_.current_frame(); top != nullptr && top->guard_watch == GuardWatch::GroupSkipped)
            note_guarded_file_end();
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
    const bool first = note_directive();
    switch (directive_kind(area_.token(), modern_)) {
        case Directive::Include: return handle_include();
        case Directive::IncludeNext: return handle_include(true);
        case Directive::Define: return handle_define();
        case Directive::Undef: return handle_undef();
        case Directive::If: return handle_if();
        case Directive::Ifdef: return handle_ifdef(true);
        case Directive::Ifndef: return handle_ifdef(false, first);
        case Directive::Elif:
        case Directive::Else: return handle_else_elif();
        case Directive::Endif: return handle_endif();
        case Directive::Line: return handle_line();
        case Directive::Pragma: return handle_pragma();
        case Directive::Error: return handle_error();
        case Directive::Warning: return handle_warning();
        case Directive::Ident: return handle_pragma();
        case Directive::Unknown: break;
    }
    diag_.error(msg::UNKNOWN_DIRECTIVE, area_.token());
    tok_.finish_directive();
}

}  // namespace quorix::preprocessor
