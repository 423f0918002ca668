// The token level of reading: scan_token cuts the character stream into
// identifiers, numbers, literals and single characters, turns a comment
// into one blank (writing the line feeds inside it to the work file), and
// leaves "#" and the first line of a comment that starts in column 1 in the
// work file.  On top of it: next_token (which ends macro expansions as
// their end marks are read), the blank-skipping readers and
// finish_directive.  The fast path of whole lines (plain_lines.cpp) passes
// over lines that need no token of their own straight from the text.
//
// With --modern comments do not nest (as with -C), and identifiers and
// numbers are those of C11: an identifier may hold universal character
// names (\uXXXX, \UXXXXXXXX) and the bytes of characters beyond ASCII
// (0x80 to 0xFE, as UTF-8 writes them), and a sign continues a number
// after p or P as after e or E.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/run_context.hpp"
#include "common/work_text.hpp"
#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/expansion_stack.hpp"
#include "preprocessor/internal/input_reader.hpp"
#include "preprocessor/internal/text_area.hpp"
#include "preprocessor/internal/work_file_writer.hpp"

namespace quorix::preprocessor {

// Where a line that the fast path of whole lines reads begins: within a
// line (the rest of a directive), or at the start of a line of a skipped
// group or of ordinary text, where a '#' after blanks would start a
// directive.
enum class LineStart { Within, SkippedGroup, Text };

// The opener and closer rules of a block comment, for the character c read
// after prev: "*/" closes a level and, where comments nest, "/*" opens one.
// Returns what stands for c as the next prev: 0 where c ended an opener or
// closer, which it cannot share with another.  The character reader, its
// look ahead after a column-1 comment and the fast path of whole lines
// all read comments by it.
inline int comment_step(int prev, int c, bool nested, int& depth) {
    if (prev == '*' && c == '/') {
        --depth;
        return 0;
    }
    if (nested && prev == '/' && c == '*') {
        ++depth;
        return 0;
    }
    return c;
}

// What the fast path of whole lines found: the index of the line feed
// that ends the line (npos where the line must be read token by token,
// stop then being where the fast path gave up), and the line feeds before
// it, inside its comments or removed with their backslash.  At the start
// of a line that reaches the work file nowhere, the lines that follow are
// taken too, as far as they pass: end is then the line feed of the last,
// and lines tells how many.
struct PlainLine {
    size_t end = 0;
    size_t stop = 0;
    int inner_line_feeds = 0;
    int lines = 1;  // the lines that end at end: more than one at the start of a line
};

class Tokenizer {
public:
    Tokenizer(InputReader& input, TextArea& area, WorkFileWriter& work, Diagnostics& diag, ExpansionStack& expansions,
              const RunOptions& options, bool modern = false)
        : input_(input),
          area_(area),
          work_(work),
          diag_(diag),
          expansions_(expansions),
          options_(options),
          modern_(modern) {}

    // The next token's class; its text is the text area's current token.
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
    // The fast path of the blank-skipping readers: passes over the blanks,
    // tabs, form feeds and vertical tabs that the top file's text holds
    // next (nothing pushed back), as reading them as tokens would.
    void pass_raw_blanks();
    // Drops the rest of a directive line through its line feed and writes
    // that line feed while only the main source is open.
    void finish_directive();
    // Right after finish_directive in a skipped group: passes over the
    // following lines that do not start a directive, as reading them token
    // by token would, each line feed written while only the main source is
    // open.  Lines that hold a mark byte, a comment of the main source in
    // column 1, a token too long for the text area or a spliced line that
    // could join into a comment or a directive are left to be read token by
    // token (finish_directive passes over the rest of a line in the same
    // way).
    void pass_plain_lines();
    // The same in ordinary text, right after a line feed: passes over the
    // lines that do not start a directive; those of the main source go to
    // the work file as their tokens would (the main source's lines with a
    // splice are left to be read token by token).
    void pass_ordinary_lines();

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
    // The character that ended the last token (for an identifier or a
    // number, the one read next).
    int ending_char() const { return last_char; }

    // A directive has read the line feed that ends its line as a
    // character: the next line still starts in column 1.
    void line_feed_read() { last_char = '\n'; }

private:
    // Whether an opener inside a block comment opens a level of its own:
    // not with -C, and not with --modern, which reads comments as C does.
    bool comments_nest() const { return !modern_ && !options_.mode(MODE_NO_NESTED_COMMENTS); }
    int read_token_start();
    int scan_identifier(int c, int& end);
    bool starts_identifier(int c) const;
    bool continues_identifier(int c) const;
    bool take_universal_character_name(int& end);
    int scan_number(int c, int& end);
    int scan_literal(int quote, int& end);
    void block_comment();
    int line_comment();
    void keep_comment_char(int c);
    bool emit_comment_line();
    bool code_follows_comment() const;
    // With work_text, also appends what the line writes to the work file.
    PlainLine scan_plain_line(std::string_view text, LineStart start, std::string* work_text = nullptr) const;
    void pass_lines(LineStart start);
    void pass_line(const PlainLine& line);
    bool pass_plain_line_rest(size_t& blocked);

    InputReader& input_;
    TextArea& area_;
    WorkFileWriter& work_;
    Diagnostics& diag_;
    ExpansionStack& expansions_;
    const RunOptions& options_;
    const bool modern_;

    // The character that ended the last token; a line feed here makes the
    // next comment a column-1 comment.  A source starts as after one.
    int last_char = '\n';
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
