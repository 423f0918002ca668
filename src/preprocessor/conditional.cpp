// Conditional compilation.  A group that is taken is read by the directive
// loop like any text; a group that is skipped is read line by line by
// skip_false_group, which looks only at the directives that open, divide
// or close groups, and leaves just each line's line feed in the work file.
// Whether a group has been taken is implicit in who is reading; the stack
// keeps only where each open group began, for the end-of-input message.
#include "preprocessor/preprocessor.hpp"

#include "preprocessor/internal/directive.hpp"

namespace quorix::preprocessor {

void Preprocessor::open_group() {
    if (conditional_depth_ == MAX_CONDITIONAL_DEPTH) {
        diag_.error(msg::IF_TOO_DEEP);
        return;
    }
    const IncludeFrame& frame = input_.frame_or_bottom();
    ConditionalEntry& entry = conditional_stack_[conditional_depth_++];
    entry.file_name = frame.file_name;
    entry.line = frame.line;
}

void Preprocessor::handle_if() {
    open_group();
    if (parser_.evaluate_condition() != 0) {
        work_.write_line_feed(input_.open_file_count());
        return;
    }
    run_false_groups();
}

void Preprocessor::handle_ifdef(bool wanted) {
    open_group();
    int cls = tok_.skip_blanks();
    if (cls != TOKEN_IDENTIFIER) {
        diag_.error(msg::IFDEF_NO_NAME);
        if (cls == '\n') work_.write_line_feed(input_.open_file_count());
        return;  // taken; the rest of the line is ordinary text
    }
    const bool defined = macros_.find_enabled_macro(area_.token()) != nullptr;
    if (defined == wanted) return;  // the rest of the line is ordinary text
    run_false_groups();
}

// Skips groups until one is taken (#elif true, #else) or the construct
// ends (#endif).
void Preprocessor::run_false_groups() {
    for (;;) {
        if (skip_false_group() == Directive::Elif) {
            if (parser_.evaluate_condition() != 0) {
                work_.write_line_feed(input_.open_file_count());
                return;
            }
            continue;
        }
        tok_.finish_directive();
        return;
    }
}

void Preprocessor::handle_else_elif() {
    if (conditional_depth_ == 0) diag_.error(msg::NO_IF);
    while (skip_false_group() != Directive::Endif) {
    }
    tok_.finish_directive();
}

void Preprocessor::handle_endif() {
    if (conditional_depth_ == 0)
        diag_.error(msg::NO_IF);
    else
        --conditional_depth_;
    tok_.finish_directive();
}

Directive Preprocessor::skip_false_group() {
    const IncludeFrame& frame = input_.frame_or_bottom();
    const std::string began_in = frame.file_name;
    const int began_at = frame.line;
    int level = 1;
    for (;;) {
        tok_.finish_directive();
        int cls = tok_.skip_blanks_or_end();
        if (cls == TOKEN_END) diag_.fatal_at(msg::NO_ENDIF, {}, &began_in, began_at);
        if (cls != '#') continue;
        tok_.skip_blanks();
        switch (const Directive kind = directive_kind(area_.token())) {
            case Directive::If:
            case Directive::Ifdef:
            case Directive::Ifndef: ++level; break;
            case Directive::Endif:
                if (--level == 0) {
                    if (conditional_depth_ > 0) --conditional_depth_;
                    return kind;
                }
                break;
            case Directive::Else:
            case Directive::Elif:
                if (level == 1) return kind;
                break;
            default: break;
        }
    }
}

}  // namespace quorix::preprocessor
