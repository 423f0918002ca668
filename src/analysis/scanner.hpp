// The textual scanner every analysis pass reads a work file with.  It knows
// identifiers, keywords, the opening parenthesis after a name, line feeds
// and braces, and comment lines: in a work file a '#' always starts comment
// text, which runs to the end of its line or, where code follows the
// comment on that line, to the comment-end mark (work_text.hpp).
//
// One Scanner lives for the whole run: its identifier buffer, the pending
// comment (which carries over from one file to the next), the line counter
// and the previous character are shared by every pass, and each pass sets
// the line counter and previous character afresh when it opens a work file.
#pragma once

#include <string>
#include <string_view>

#include "common/char_class.hpp"
#include "common/run_context.hpp"
#include "platform/input_file.hpp"

namespace quorix::analysis {

class Scanner {
public:
    explicit Scanner(const RunContext& ctx) : ctx_(ctx) {}

    // c is the character just read: a line feed advances the line counter,
    // '{' raises and '}' lowers the brace depth.
    static void count_line_and_brace(int c, int& brace_depth, int& line_counter) {
        if (c == '\n') ++line_counter;
        else if (c == '{') ++brace_depth;
        else if (c == '}') --brace_depth;
    }

    // Reads one identifier into identifier_buffer; its first character has
    // been put back by the caller.  With --modern the name is kept whole;
    // otherwise at most 31 characters (the 31st becomes '#').  With -s, '.'
    // and "->" continue the name.  The character that ends it is left
    // unread.
    void read_identifier(platform::InputFile& in);
    // The identifier read last as the source spells it, also where
    // identifier_buffer holds the cut form.
    const std::string& spelling() const { return long_spelling_.empty() ? identifier_buffer : long_spelling_; }

    // Passes over the rest of a number whose first digit has just been
    // read: its letters, digits, '_' and '.' (so the suffix of 2.0f or
    // 10UL and the letters of 0x1f are never read as names).  A sign after
    // an exponent ends the pass; what follows it is a number again.
    static void skip_number(platform::InputFile& in) {
        int c;
        do c = in.get();
        while (is_identifier_char(c) || c == '.');
        in.unget(c);
    }

    // True when identifier_buffer is a word of the keyword list.
    bool is_keyword() const { return ctx_.keywords.contains(identifier_buffer); }
    bool is_keyword(std::string_view word) const { return ctx_.keywords.contains(word); }
    // Today's C (--modern): the walk reads declarations as the host
    // compiler's code is written.
    bool modern() const { return ctx_.extended.modern; }

    // Skips blanks (0x20 only) and answers whether '(' follows; that
    // character stays unread.
    static bool next_is_open_paren(platform::InputFile& in);

    // Called right after a '#': consumes the comment text, keeps its first
    // 149 characters in pending_comment and counts the line.  Where the
    // comment-end mark ends the text, the mark is consumed and the line is
    // not counted: the code after it is read as code and its line feed
    // counts the line.  False when nothing at all was left to read.
    bool read_comment_line(platform::InputFile& in);

    // The cross-reference scan: advances to the next identifier that
    // starts_identifier admits, reads it and returns its length; 0 at end of
    // file.  The character that ended it stays in previous_character.
    int next_identifier(platform::InputFile& in);

    // True when c starts an identifier and previous is not an identifier
    // character (so the letters of numbers such as 10L never start one).
    static bool starts_identifier(int previous, int c) {
        return is_identifier_start(c) && !is_identifier_char(previous);
    }

    // The character a scan has just passed over: it decides whether the
    // next character may start a name (starts_identifier).
    void note_passed_character(int c) { previous_character = c; }
    // The scan goes on as after a line feed: a name may start at once.
    void note_line_start() { previous_character = '\n'; }
    // Adds text to the name read last, such as the call mark of a name
    // followed by '('.
    void append_to_identifier(std::string_view text) { identifier_buffer += text; }

    std::string identifier_buffer;
    std::string pending_comment;
    int line_counter = 0;
    int previous_character = '\n';

private:
    const RunContext& ctx_;
    std::string long_spelling_;  // the whole name when identifier_buffer holds it cut
};

}  // namespace quorix::analysis
