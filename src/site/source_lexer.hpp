// The reading of a source's text for its page: each line split into the
// pieces the page shows differently (comments, string and character
// literals, identifiers, numbers, the rest), and the directive a line
// holds.  Comments are followed from line to line, nesting as the run
// reads them (unless -C); a Shift-JIS character is one piece of text, so
// that its second byte is never taken for a quote or a letter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorix::site {

enum class PieceKind { Text, Comment, Literal, Identifier, Number };

struct Piece {
    PieceKind kind;
    std::string_view bytes;
};

enum class DirectiveKind { None, If, Elif, Else, Endif, Include, Define, Other };

struct LineDirective {
    DirectiveKind kind = DirectiveKind::None;
    std::string_view operand;  // the text after the directive's name, blanks trimmed
};

class SourceLexer {
public:
    SourceLexer(bool nested_comments, bool utf8) : nested_(nested_comments), utf8_(utf8) {}

    // The directive of a line, read before the line's pieces (a line that
    // begins inside a comment holds none).
    LineDirective directive(std::string_view line) const;
    // The pieces of the next line.
    void split(std::string_view line, std::vector<Piece>& pieces);

private:
    size_t comment_end(std::string_view line, size_t from);
    size_t char_length(std::string_view line, size_t i) const;

    bool nested_;
    bool utf8_;
    int comment_depth_ = 0;
};

}  // namespace quorix::site
