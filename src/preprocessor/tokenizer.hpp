// The token level of reading: scan_token cuts the character stream into
// identifiers, numbers, literals and single characters, turns a comment
// into one blank (writing the line feeds inside it to the work file), and
// leaves "#" and the first line of a comment that starts in column 1 in the
// work file.  On top of it: next_token (which ends macro expansions as
// their end marks are read), the blank-skipping readers and
// finish_directive.
#pragma once

#include "common/run_context.hpp"
#include "common/work_text.hpp"
#include "preprocessor/diagnostics.hpp"
#include "preprocessor/input_stack.hpp"
#include "preprocessor/macro_table.hpp"
#include "preprocessor/text_area.hpp"
#include "preprocessor/work_file.hpp"

namespace quorix::preprocessor {

class Tokenizer {
public:
    Tokenizer(InputStack& input, TextArea& area, WorkFile& work, Diagnostics& diag, ExpansionStack& expansions,
              const RunOptions& options)
        : input_(input), area_(area), work_(work), diag_(diag), expansions_(expansions), options_(options) {}

    // Start of a source file: the first comment counts as in column 1.
    void reset() {
        last_char = '\n';
        last_token_class_ = '\n';
    }

    // The next token's class; its text is at token_text, ended at token_end.
    int scan_token();
    // scan_token, ending one expansion for every end mark read.
    int next_token();
    // next_token; the end of input is fatal.
    int next_token_or_die();
    // next_token_or_die past blanks, tabs, form feeds, vertical tabs and 0x1A.
    int skip_blanks();
    // next_token past those and line feeds; may return TOKEN_END.
    int skip_blanks_and_newlines();
    // skip_blanks, but returns TOKEN_END at the end of input.
    int skip_blanks_or_end();
    // Drops the rest of a directive line through its line feed and writes
    // that line feed while only the main source is open.
    void finish_directive();

    // Writes the current token to the work file when it belongs to the
    // main source.  The blank of a column-1 comment that code follows on
    // its line is written as the comment-end mark.
    void write_work_token() {
        if (comment_end_mark_) {
            if (token_file_count_ == 1) work_.write_char(COMMENT_END_MARK);
            return;
        }
        work_.write_token(area_.token(), token_file_count_);
    }

    int last_token_class() const { return last_token_class_; }

    // The character that ended the last token; a line feed here makes the
    // next comment a column-1 comment.
    int last_char = '\n';

private:
    void block_comment();
    int line_comment();
    void keep_comment_char(int c);
    bool emit_comment_line();
    bool code_follows_comment() const;

    InputStack& input_;
    TextArea& area_;
    WorkFile& work_;
    Diagnostics& diag_;
    ExpansionStack& expansions_;
    const RunOptions& options_;

    int last_token_class_ = '\n';
    int token_file_count_ = 0;  // open files when the token's first character was read

    // The first line of a column-1 comment: 149 characters at most, and
    // nothing after a nested opener or closer.
    char comment_text_[COMMENT_BUFFER_SIZE] = {};
    int comment_length_ = 0;
    bool comment_closed_ = false;
    // The current token is the blank of a column-1 comment whose line goes
    // on with code: it reaches the work file as COMMENT_END_MARK.
    bool comment_end_mark_ = false;
};

}  // namespace quorix::preprocessor
