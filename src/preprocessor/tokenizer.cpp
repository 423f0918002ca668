// Cutting tokens.  Shift-JIS pairs are recognised only inside literals,
// where a lead byte and the byte after it (like a backslash and the byte
// after it) are taken together; a line feed is never taken as the second
// byte of such a pair, so a literal always ends at the end of its line and
// every line keeps its line feed.
#include "preprocessor/internal/tokenizer.hpp"

#include "platform/encoding.hpp"

namespace quorix::preprocessor {

int Tokenizer::scan_token() {
    int end = area_.mark();
    const int c = read_token_start();
    int cls = c;
    int ending = c;  // the character that ends the token
    if (is_letter(c) || c == '_') {
        cls = TOKEN_IDENTIFIER;
        ending = scan_identifier(c, end);
    } else if (is_digit(c)) {
        cls = TOKEN_NUMBER;
        ending = scan_number(c, end);
    } else if (c == '"' || c == '\'') {
        ending = scan_literal(c, end);
    } else if (c != 0) {
        area_.put(end++, static_cast<unsigned char>(c));
    }
    area_.finish_token(end);
    last_char = ending;
    last_token_class_ = cls;
    return cls;
}

// The first character of the next token.  A block comment reads as one
// blank; a line comment as the line feed (or the end of input) after it.
int Tokenizer::read_token_start() {
    const int c = input_.read_char();
    token_file_count_ = input_.open_file_count();
    if (c != '/') return c;
    const int d = input_.read_char();
    if (d == '*') {
        block_comment();
        return ' ';
    }
    if (d == '/') return line_comment();
    input_.unget_char(d);
    return c;
}

// Letters, digits, '_' and the no-expand mark.
int Tokenizer::scan_identifier(int c, int& end) {
    area_.put(end++, static_cast<unsigned char>(c));
    for (;;) {
        c = input_.read_char();
        if (!is_word_char(c) && c != NO_EXPAND_MARK) break;
        area_.put(end++, static_cast<unsigned char>(c));
    }
    input_.unget_char(c);
    return c;
}

// Letters, digits, '_' and '.', and a sign right after an 'e' or 'E'.
int Tokenizer::scan_number(int c, int& end) {
    area_.put(end++, static_cast<unsigned char>(c));
    for (;;) {
        c = input_.read_char();
        if (!is_word_char(c) && c != '.') break;
        area_.put(end++, static_cast<unsigned char>(c));
        if (c == 'e' || c == 'E') {
            int d = input_.read_char();
            if (d == '+' || d == '-')
                area_.put(end++, static_cast<unsigned char>(d));
            else
                input_.unget_char(d);
        }
    }
    input_.unget_char(c);
    return c;
}

// A string literal or character constant up to its closing quote, or up to
// the line feed that ends it unclosed (pushed back, not part of the text).
// A backslash or a Shift-JIS lead byte takes the byte after it along.
int Tokenizer::scan_literal(int quote, int& end) {
    area_.put(end++, static_cast<unsigned char>(quote));
    for (;;) {
        int d = input_.read_char_or_die();
        if (d == '\n') {
            input_.unget_char(d);
            return d;
        }
        area_.put(end++, static_cast<unsigned char>(d));
        if (d == quote) return d;
        if (d == '\\' || platform::is_sjis_lead(static_cast<unsigned char>(d))) {
            int e = input_.read_char_or_die();
            if (e == '\n') {
                input_.unget_char(e);
                return e;
            }
            area_.put(end++, static_cast<unsigned char>(e));
        }
    }
}

void Tokenizer::keep_comment_char(int c) {
    if (comment_closed_) return;
    if (c == 0) {
        comment_closed_ = true;
        return;
    }
    if (comment_length_ < COMMENT_BUFFER_SIZE - 1) comment_text_[comment_length_++] = static_cast<char>(c);
}

void Tokenizer::emit_comment_line() {
    if (input_.open_file_count() != 1 || last_char != '\n') return;
    int from = 0;
    int to = comment_length_;
    while (from < to && (comment_text_[from] == ' ' || comment_text_[from] == '\t')) ++from;
    while (to > from && (comment_text_[to - 1] == ' ' || comment_text_[to - 1] == '\t' || comment_text_[to - 1] == '*'))
        --to;
    work_.write_char('#');
    for (int i = from; i < to; ++i) work_.write_char(static_cast<unsigned char>(comment_text_[i]));
}

void Tokenizer::block_comment() {
    const int start_frame = input_.current_index();
    const int start_line = input_.frame_or_bottom().line;
    const bool nested = !options_.mode(MODE_NO_NESTED_COMMENTS);
    comment_length_ = 0;
    comment_closed_ = false;
    int depth = 1;
    int prev = 0;
    for (;;) {
        int c = input_.read_char();
        if (c == 0) diag_.fatal_at(msg::UNCLOSED_COMMENT, {}, &input_.frame_at(start_frame).file_name, start_line);
        if (prev == '*' && c == '/') {
            if (--depth == 0) break;
            c = 0;  // this '/' cannot start a new opener
        } else if (nested && prev == '/' && c == '*') {
            ++depth;
            c = 0;  // nor this '*' a closer
        }
        bool main_only = input_.open_file_count() == 1;
        if (c == '\n' && main_only) {
            emit_comment_line();
            last_char = 0;
            work_.write_char('\n');
        } else if (last_char == '\n' && main_only) {
            keep_comment_char(c);
        }
        prev = c;
    }
    emit_comment_line();
    last_char = 0;
}

int Tokenizer::line_comment() {
    const bool column_one = last_char == '\n';
    comment_length_ = 0;
    comment_closed_ = false;
    int c;
    for (;;) {
        c = input_.read_char();
        if (c == '\n' || c == 0) break;
        if (column_one) keep_comment_char(c);
    }
    emit_comment_line();
    return c;
}

int Tokenizer::next_token() {
    int cls = scan_token();
    while (cls == END_OF_EXPANSION) {
        expansions_.end_expansion();
        cls = scan_token();
    }
    return cls;
}

int Tokenizer::next_token_or_die() {
    int cls = next_token();
    if (cls == TOKEN_END) diag_.fatal(msg::UNEXPECTED_END);
    return cls;
}

int Tokenizer::skip_blanks() {
    int cls;
    do cls = next_token_or_die();
    while (is_blank_class(cls));
    return cls;
}

int Tokenizer::skip_blanks_and_newlines() {
    int cls;
    do cls = next_token();
    while (is_blank_class(cls) || cls == '\n');
    return cls;
}

int Tokenizer::skip_blanks_or_end() {
    int cls;
    do cls = next_token();
    while (is_blank_class(cls));
    return cls;
}

void Tokenizer::finish_directive() {
    while (last_token_class_ != '\n') next_token_or_die();
    work_.write_line_feed(input_.open_file_count());
}

}  // namespace quorix::preprocessor
