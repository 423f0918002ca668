// The outer loop, the candidate test, the balanced group, the deciding
// character, the text before '{', the body and the resume rule.
#include "analysis/function_walker.hpp"

namespace quorix::analysis {

using platform::InputFile;

void FunctionWalker::walk(InputFile& in) {
    scanner_.line_counter = 1;
    brace_depth_ = 0;
    declared_static_ = false;
    for (;;) {
        const int c = in.get();
        if (c == InputFile::END) return;
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        if (is_identifier_start(c) && brace_depth_ == 0) {
            in.unget(c);
            if (!walk_candidate(in)) {
                on_cut_short();
                return;
            }
        } else if (c == '#') {
            if (!comment_line(in, WalkStage::Outer)) return;
        } else if (brace_depth_ == 0 && (c == ';' || c == '}')) {
            declared_static_ = false;  // the declaration has ended
        }
    }
}

bool FunctionWalker::comment_line(InputFile& in, WalkStage stage) {
    if (!scanner_.read_comment_line(in)) return false;
    on_comment_line(stage);
    return true;
}

void FunctionWalker::resume(InputFile& in) {
    in.seek(resume_position_);
    scanner_.line_counter = resume_line_;
}

bool FunctionWalker::walk_candidate(InputFile& in) {
    scanner_.read_identifier(in);
    if (scanner_.identifier_buffer == "static") declared_static_ = true;
    resume_position_ = in.tell();
    resume_line_ = scanner_.line_counter;
    if (scanner_.is_keyword() || !Scanner::next_is_open_paren(in)) {
        resume(in);
        return true;
    }
    candidate_name_ = scanner_.identifier_buffer;
    on_candidate();
    if (!read_group(in)) return false;
    const int decider = find_deciding_char(in);
    if (decider == InputFile::END) return false;
    if (decider == ';' || decider == ',') {
        on_prototype();
    } else {
        on_definition();
        in.unget(decider);
        if (!read_header(in)) return false;
        brace_depth_ = 1;
        read_body(in);
        on_body_end();
    }
    resume(in);
    return true;
}

bool FunctionWalker::read_group(InputFile& in) {
    int depth = 0;
    do {
        const int c = in.get();
        if (c == InputFile::END) return false;
        if (c == '#') {
            if (!comment_line(in, WalkStage::Group)) return false;
            continue;
        }
        if (c == '\n')
            ++scanner_.line_counter;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        on_group_char(c, in);
    } while (depth > 0);
    return true;
}

int FunctionWalker::find_deciding_char(InputFile& in) {
    for (;;) {
        const int c = in.get();
        if (c == InputFile::END) return InputFile::END;
        if (c == '#') {
            if (!comment_line(in, WalkStage::Deciding)) return InputFile::END;
            continue;
        }
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        on_deciding_char(c);
        if (c == '{' || is_identifier_start(c) || c == ';' || c == ',') return c;
    }
}

bool FunctionWalker::read_header(InputFile& in) {
    for (;;) {
        const int c = in.get();
        if (c == InputFile::END) return false;
        if (c == '{') return true;
        if (c == '#') {
            if (!comment_line(in, WalkStage::Header)) return false;
            continue;
        }
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        on_header_char(c, in);
    }
}

void FunctionWalker::read_body(InputFile& in) {
    for (;;) {
        const int c = in.get();
        if (c == InputFile::END || brace_depth_ == 0) return;
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        if (c == '#') {
            if (!comment_line(in, WalkStage::Body)) return;
            continue;
        }
        on_body_char(c, in);
    }
}

}  // namespace quorix::analysis
