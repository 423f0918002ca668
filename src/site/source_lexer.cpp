/*
 * Splits source text, a line at a time, into comments, literals, identifiers, numbers and the text
 * between, and recognises preprocessor directives. comment_depth_ carries an open comment from one
 * line to the next, so lines must go to split in order; comment_end raises and lowers it, while
 * directive only reads it.
 */
#include "site/source_lexer.hpp"

#include "platform/encoding.hpp"

namespace quorix::site {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r'; }
bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_ident_char(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (is_blank(s.back()) || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

DirectiveKind kind_of(std::string_view word) {
    if (word == "if" || word == "ifdef" || word == "ifndef") return DirectiveKind::If;
    if (word == "elif") return DirectiveKind::Elif;
    if (word == "else") return DirectiveKind::Else;
    if (word == "endif") return DirectiveKind::Endif;
    if (word == "include" || word == "include_next") return DirectiveKind::Include;
    if (word == "define") return DirectiveKind::Define;
    return DirectiveKind::Other;
}

}  // namespace

// Relies on comment_depth_ as the line before left it, so ask this before giving the same line to
// split. "  # ifdef A" gives If with "A"; a comment after the argument stays part of it.
LineDirective SourceLexer::directive(std::string_view line) const {
    if (comment_depth_ > 0) return {};
    size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size() || line[i] != '#') return {};
    ++i;
    while (i < line.size() && is_blank(line[i])) ++i;
    const size_t word = i;
    while (i < line.size() && is_ident_char(line[i])) ++i;
    if (i == word) return {DirectiveKind::Other, {}};
    return {kind_of(line.substr(word, i - word)), trim(line.substr(i))};
}

// In Shift-JIS the second byte of a character can equal a backslash, which would pass for an
// escape if read alone. UTF-8 needs no pairing here, as its multi-byte characters hold no ASCII
// bytes.
size_t SourceLexer::char_length(std::string_view line, size_t i) const {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (!utf8_ && platform::is_sjis_lead(c) && i + 1 < line.size() &&
        platform::is_sjis_trail(static_cast<unsigned char>(line[i + 1])))
        return 2;
    return 1;
}

// From inside a comment at from: the position after the comment's end on
// this line, or the line's end.
size_t SourceLexer::comment_end(std::string_view line, size_t i) {
    while (i < line.size()) {
        if (line[i] == '*' && i + 1 < line.size() && line[i + 1] == '/') {
            i += 2;
            if (--comment_depth_ == 0) return i;
            continue;
        }
        if (nested_ && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '*') {
            ++comment_depth_;
            i += 2;
            continue;
        }
        i += char_length(line, i);
    }
    return i;
}

void SourceLexer::split(std::string_view line, std::vector<Piece>& pieces) {
    pieces.clear();
    size_t i = 0;
    size_t text_from = 0;
    // Text is gathered until another piece starts, so the pieces cover the line without gaps: "x =
    // 10;" gives "x", " = ", "10" and ";".
    auto flush_text = [&](size_t to) {
        if (to > text_from) pieces.push_back({PieceKind::Text, line.substr(text_from, to - text_from)});
    };
    auto piece = [&](PieceKind kind, size_t from, size_t to) {
        flush_text(from);
        pieces.push_back({kind, line.substr(from, to - from)});
        text_from = to;
        i = to;
    };
    if (comment_depth_ > 0) piece(PieceKind::Comment, 0, comment_end(line, 0));
    while (i < line.size()) {
        const char c = line[i];
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (c == '/' && next == '*') {
            comment_depth_ = 1;
            piece(PieceKind::Comment, i, comment_end(line, i + 2));
        } else if (c == '/' && next == '/') {
            piece(PieceKind::Comment, i, line.size());
        } else if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < line.size() && line[j] != c) j += line[j] == '\\' && j + 1 < line.size() ? 2 : char_length(line, j);
            // An unclosed literal leaves j at the line's size, hence the min; it does not run on
            // into the next line.
            piece(PieceKind::Literal, i, std::min(line.size(), j + 1));
        } else if (is_ident_start(c)) {
            size_t j = i + 1;
            while (j < line.size() && is_ident_char(line[j])) ++j;
            piece(PieceKind::Identifier, i, j);
        } else if (c >= '0' && c <= '9') {
            // Takes "0x1F" or "1.5f" whole, but "1e+5" comes out as "1e", "+" and "5".
            size_t j = i + 1;
            while (j < line.size() && (is_ident_char(line[j]) || line[j] == '.')) ++j;
            piece(PieceKind::Number, i, j);
        } else {
            i += char_length(line, i);
        }
    }
    flush_text(line.size());
}

}  // namespace quorix::site
