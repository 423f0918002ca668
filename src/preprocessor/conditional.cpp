// Conditional compilation.  A group that is taken is read by the directive
// loop like any text; a group that is skipped is read line by line by
// skip_false_group, which looks only at the directives that open, divide
// or close groups, and leaves just each line's line feed in the work file.
// Whether a group has been taken is implicit in who is reading; the stack
// keeps only where each open group began, for the end-of-input message.
#include "preprocessor/internal/file_session.hpp"

namespace quorix::preprocessor {

void FileSession::handle_if() {
    conditionals_.open(input_.frame_or_bottom());
    if (parser_.evaluate_condition() != 0) {
        work_.write_line_feed(input_.open_file_count());
        return;
    }
    run_false_groups();
}

void FileSession::handle_ifdef(bool wanted, bool first) {
    conditionals_.open(input_.frame_or_bottom());
    int cls = tok_.skip_blanks();
    if (cls != TOKEN_IDENTIFIER) {
        diag_.error(msg::IFDEF_NO_NAME);
        if (cls == '\n') work_.write_line_feed(input_.open_file_count());
        return;  // taken; the rest of the line is ordinary text
    }
    const bool defined = macros_.find_enabled_macro(area_.token()) != nullptr;
    if (defined == wanted) return;  // the rest of the line is ordinary text
    if (first && !wanted) return skip_guard_group();
    run_false_groups();
}

// Skips groups until one is taken (#elif true, #else) or the construct
// ends (#endif).
bool FileSession::run_false_groups() {
    bool tested = false;
    for (;;) {
        const Directive divider = skip_false_group();
        if (divider == Directive::Elif) {
            tested = true;
            if (parser_.evaluate_condition() != 0) {
                work_.write_line_feed(input_.open_file_count());
                return false;
            }
            continue;
        }
        tok_.finish_directive();
        return divider == Directive::Endif && !tested;
    }
}

void FileSession::handle_else_elif() {
    if (conditionals_.depth() == 0) diag_.error(msg::NO_IF);
    while (skip_false_group() != Directive::Endif) {
    }
    tok_.finish_directive();
}

void FileSession::handle_endif() {
    if (conditionals_.depth() == 0)
        diag_.error(msg::NO_IF);
    else
        conditionals_.close();
    tok_.finish_directive();
}

Directive FileSession::skip_false_group() {
    const IncludeFrame& frame = input_.frame_or_bottom();
    const std::string began_in = frame.file_name;
    const int began_at = frame.line;
    // The main source's lines between this directive and the one the skip
    // stops at are left out.
    const bool in_main = skipped_lines_ != nullptr && input_.open_file_count() == 1;
    const int first_left_out = work_.current_line() + 1;
    auto note_left_out = [&] {
        if (in_main && input_.open_file_count() == 1 && work_.current_line() > first_left_out)
            skipped_lines_->push_back({first_left_out, work_.current_line() - 1});
    };
    int level = 1;
    for (;;) {
        tok_.finish_directive();
        tok_.pass_plain_lines();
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
                    conditionals_.close();
                    note_left_out();
                    return kind;
                }
                break;
            case Directive::Else:
            case Directive::Elif:
                if (level == 1) {
                    note_left_out();
                    return kind;
                }
                break;
            default: break;
        }
    }
}

}  // namespace quorix::preprocessor
