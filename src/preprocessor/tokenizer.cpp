// Cutting tokens.  Shift-JIS pairs are recognised only inside literals,
// where a lead byte and the byte after it (like a backslash and the byte
// after it) are taken together; a line feed is never taken as the second
// byte of such a pair, so a literal always ends at the end of its line and
// every line keeps its line feed.  With --modern a literal is read byte by
// byte, as the host compiler reads today's (UTF-8) sources: a byte that
// would lead a Shift-JIS pair never takes the closing quote along.
#include "preprocessor/internal/tokenizer.hpp"

#include <array>

#include "platform/encoding.hpp"
#include "common/byte_scan.hpp"

namespace quorix::preprocessor {

int Tokenizer::scan_token() {
    comment_end_mark_ = false;
    int end = area_.mark();
    const int c = read_token_start();
    int cls = c;
    int ending = c;  // the character that ends the token
    if (starts_identifier(c)) {
        cls = TOKEN_IDENTIFIER;
        ending = scan_identifier(c, end);
    } else if (c == '\\' && modern_ && take_universal_character_name(end)) {
        cls = TOKEN_IDENTIFIER;
        ending = scan_identifier(0, end);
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

bool Tokenizer::starts_identifier(int c) const {
    return is_letter(c) || c == '_' || (modern_ && c >= 0x80 && c != NO_EXPAND_MARK);
}

bool Tokenizer::continues_identifier(int c) const {
    return is_identifier_char(c) || c == NO_EXPAND_MARK || (modern_ && c >= 0x80);
}

namespace {

bool is_hex_digit(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The bytes that continue a name as continues_identifier has them, less
// those an input file never delivers: what the fast path of a name passes.
constexpr std::array<bool, 256> name_bytes(bool modern) {
    std::array<bool, 256> bytes{};
    for (int c = 0; c < 256; ++c)
        bytes[c] = (is_identifier_char(c) || (modern && c >= 0x80)) && !is_dropped_input_byte(c);
    return bytes;
}
constexpr std::array<bool, 256> CLASSIC_NAME_BYTES = name_bytes(false);
constexpr std::array<bool, 256> MODERN_NAME_BYTES = name_bytes(true);

}  // namespace

// After a backslash: a universal character name, \u and four hexadecimal
// digits or \U and eight, is kept at end; anything else is read again.
bool Tokenizer::take_universal_character_name(int& end) {
    const int u = input_.read_char();
    const int digits = u == 'u' ? 4 : u == 'U' ? 8 : 0;
    int read[8];
    int count = 0;
    while (count < digits) {
        const int d = input_.read_char();
        read[count++] = d;
        if (!is_hex_digit(d)) break;
    }
    if (digits == 0 || count < digits || !is_hex_digit(read[count - 1])) {
        while (count > 0) input_.unget_char(read[--count]);
        input_.unget_char(u);
        return false;
    }
    area_.put(end++, '\\');
    area_.put(end++, static_cast<unsigned char>(u));
    for (int i = 0; i < count; ++i) area_.put(end++, static_cast<unsigned char>(read[i]));
    return true;
}

// Letters, digits, '_' and the no-expand mark (with --modern also the
// bytes beyond ASCII and universal character names); c, when not 0, is
// the first character, not yet kept.
int Tokenizer::scan_identifier(int c, int& end) {
    if (c != 0) area_.put(end++, static_cast<unsigned char>(c));
    // The fast path: the rest of the name straight from the text, when the
    // byte after it needs no rule of its own.
    const std::string_view text = input_.unread_text();
    const auto& continues = modern_ ? MODERN_NAME_BYTES : CLASSIC_NAME_BYTES;
    size_t n = 0;
    while (n < text.size() && continues[static_cast<unsigned char>(text[n])]) ++n;
    if (n < text.size() && text[n] != '\\' && !is_dropped_input_byte(static_cast<unsigned char>(text[n]))) {
        area_.put_text(end, text.substr(0, n));
        end += static_cast<int>(n);
        // The byte after the name is left in the text, where reading it and
        // pushing it back would leave it to be read again.
        input_.pass_text(n, 0);
        return static_cast<unsigned char>(text[n]);
    }
    for (;;) {
        c = input_.read_char();
        if (c == '\\' && modern_ && take_universal_character_name(end)) continue;
        if (!continues_identifier(c)) break;
        area_.put(end++, static_cast<unsigned char>(c));
    }
    input_.unget_char(c);
    return c;
}

// Letters, digits, '_' and '.', and a sign right after an 'e' or 'E' (with
// --modern also after a 'p' or 'P').
int Tokenizer::scan_number(int c, int& end) {
    area_.put(end++, static_cast<unsigned char>(c));
    for (;;) {
        c = input_.read_char();
        if (!is_identifier_char(c) && c != '.') break;
        area_.put(end++, static_cast<unsigned char>(c));
        if (c == 'e' || c == 'E' || (modern_ && (c == 'p' || c == 'P'))) {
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
// A backslash (and in the classic mode a Shift-JIS lead byte) takes the
// byte after it along.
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
        if (d == '\\' || (!modern_ && platform::is_sjis_lead(static_cast<unsigned char>(d)))) {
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

bool Tokenizer::emit_comment_line() {
    if (input_.open_file_count() != 1 || last_char != '\n') return false;
    int from = 0;
    int to = comment_length_;
    while (from < to && (comment_text_[from] == ' ' || comment_text_[from] == '\t')) ++from;
    while (to > from && (comment_text_[to - 1] == ' ' || comment_text_[to - 1] == '\t' || comment_text_[to - 1] == '*'))
        --to;
    work_.write_char('#');
    for (int i = from; i < to; ++i) work_.write_char(static_cast<unsigned char>(comment_text_[i]));
    return true;
}

// Looks ahead, without reading, at the rest of the source line after a
// column-1 comment that has just closed on its first line: true when
// anything that reaches the work file as code follows on the same
// work-file line.  Blanks, a further comment that closes on the line, a
// line comment and a directive (its line stays empty) are no code; a line
// feed, also one removed with its backslash, ends the work-file line.
bool Tokenizer::code_follows_comment() const {
    const IncludeFrame* frame = input_.current_frame();
    // Characters waiting to be read again come first: nothing is known of
    // them, so the mark is kept (it only ever makes a scan read code).
    if (frame == nullptr || area_.pushed_below(frame->pushback_floor)) return true;
    const std::string_view text = frame->stream->text();
    size_t pos = frame->stream->tell();
    auto next = [&]() -> int {
        while (pos < text.size() && is_dropped_input_byte(static_cast<unsigned char>(text[pos]))) ++pos;
        return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1;
    };
    const bool nested = comments_nest();
    for (int c = next(); c != -1; c = next()) {
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r') continue;
        if (c == '\n' || c == '#') return false;
        const int d = next();
        if (c == '\\') return d != '\n';
        if (c != '/' || (d != '/' && d != '*')) return true;
        if (d == '/') return false;
        // A block comment: the same opener and closer rules as when it is read.
        int depth = 1;
        int prev = 0;
        while (depth > 0) {
            const int e = next();
            if (e == -1 || e == '\n') return false;
            prev = comment_step(prev, e, nested, depth);
        }
    }
    return false;
}

namespace {

// The bytes a comment is read by one at a time: those that open or close
// it, the backslash of a spliced line, and those an input file never
// delivers.
bool is_comment_stop(unsigned char c) { return c == '*' || c == '/' || c == '\\' || is_dropped_input_byte(c); }

struct PassedText {
    int last = -1;  // the last byte passed over; -1 when none
    int line_feeds = 0;
};

// The fast path of a comment: passes over the top file's text up to its
// next stop in one step, counting the line feeds as lines.
PassedText pass_comment_text(InputReader& input) {
    const std::string_view text = input.unread_text();
    PassedText passed;
    size_t n = 0;
    while (n < text.size() && !is_comment_stop(static_cast<unsigned char>(text[n]))) {
        if (text[n] == '\n') ++passed.line_feeds;
        ++n;
    }
    if (n == 0) return passed;
    passed.last = static_cast<unsigned char>(text[n - 1]);
    input.pass_text(n, passed.line_feeds);
    return passed;
}

}  // namespace

void Tokenizer::block_comment() {
    const int start_frame = input_.current_index();
    const int start_line = input_.frame_or_bottom().line;
    const bool nested = comments_nest();
    comment_length_ = 0;
    comment_closed_ = false;
    int depth = 1;
    int prev = 0;
    for (;;) {
        // Outside the first line of a column-1 comment of the main source
        // (whose text is kept), only the stops need a look of their own.
        if (last_char != '\n' || input_.open_file_count() != 1) {
            const PassedText passed = pass_comment_text(input_);
            if (passed.last != -1) prev = passed.last;
            if (passed.line_feeds > 0 && input_.open_file_count() == 1) {
                for (int i = 0; i < passed.line_feeds; ++i) work_.write_char('\n');
                last_char = 0;
            }
        }
        int c = input_.read_char();
        if (c == 0) diag_.fatal_at(msg::UNCLOSED_COMMENT, {}, &input_.frame_at(start_frame).file_name, start_line);
        c = comment_step(prev, c, nested, depth);
        if (depth == 0) break;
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
    if (emit_comment_line()) comment_end_mark_ = code_follows_comment();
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

void Tokenizer::pass_raw_blanks() {
    const std::string_view text = input_.unread_text();
    size_t n = 0;
    while (n < text.size() && (text[n] == ' ' || text[n] == '\t' || text[n] == '\f' || text[n] == '\v')) ++n;
    if (n == 0) return;
    input_.pass_text(n, 0);
    // As if the last of them had been read as a token.
    comment_end_mark_ = false;
    token_file_count_ = input_.open_file_count();
    last_char = last_token_class_ = static_cast<unsigned char>(text[n - 1]);
}

int Tokenizer::skip_blanks() {
    pass_raw_blanks();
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
    pass_raw_blanks();
    int cls;
    do cls = next_token();
    while (is_blank_class(cls));
    return cls;
}

void Tokenizer::finish_directive() {
    // The fast path is tried again only once reading has passed the place
    // where it last gave up (counted as the bytes left in the text).
    size_t blocked = std::string_view::npos;
    while (last_token_class_ != '\n' && !pass_plain_line_rest(blocked)) next_token_or_die();
    work_.write_line_feed(input_.open_file_count());
}

}  // namespace quorix::preprocessor
