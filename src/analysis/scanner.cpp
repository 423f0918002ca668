#include "analysis/scanner.hpp"

#include <algorithm>

#include "common/limits.hpp"
#include "common/names.hpp"
#include "common/work_text.hpp"

namespace quorix::analysis {

using platform::InputFile;

void Scanner::read_identifier(InputFile& in) {
    identifier_buffer.clear();
    const bool whole_struct_names = ctx_.options.mode(MODE_WHOLE_STRUCT_NAMES);
    for (;;) {
        // The fast path: a run of name characters straight from the text.
        const std::string_view text = in.unread_text();
        size_t run = 0;
        while (run < text.size() && (is_identifier_char(static_cast<unsigned char>(text[run])) ||
                                     (whole_struct_names && text[run] == '.')))
            ++run;
        if (run > 0) {
            identifier_buffer.append(text.data(), run);
            in.skip(run);
        }
        int c = in.get();
        if (is_identifier_char(c) || (whole_struct_names && c == '.')) {
            identifier_buffer.push_back(static_cast<char>(c));
            continue;
        }
        if (whole_struct_names && c == '-') {
            int d = in.get();
            if (d == '>') {
                identifier_buffer.push_back(static_cast<char>(c));
                identifier_buffer.push_back(static_cast<char>(d));
                continue;
            }
            // Both the '-' and the character after it are read again, the
            // '-' first.
            in.unget(d);
            in.unget(c);
            break;
        }
        in.unget(c);
        break;
    }
    // The classic form of a long name: its first 30 characters and '#';
    // the whole spelling stays at hand for the outputs that show it.
    long_spelling_.clear();
    if (!ctx_.extended.modern && identifier_buffer.size() >= static_cast<size_t>(MAX_NAME_LENGTH)) {
        long_spelling_ = identifier_buffer;
        identifier_buffer = cut_name(long_spelling_);
    }
}

bool Scanner::next_is_open_paren(InputFile& in) {
    int c = in.get();
    while (c == ' ') c = in.get();
    in.unget(c);
    return c == '(';
}

bool Scanner::read_comment_line(InputFile& in) {
    int c = in.get();
    if (c == InputFile::END) return false;
    pending_comment.clear();
    while (c != InputFile::END && c != '\n') {
        // Code follows on this line: the line feed is still to come.
        if (c == COMMENT_END_MARK) return true;
        if (pending_comment.size() < static_cast<size_t>(COMMENT_BUFFER_SIZE - 1))
            pending_comment.push_back(static_cast<char>(c));
        c = in.get();
    }
    ++line_counter;
    return true;
}

int Scanner::next_identifier(InputFile& in) {
    int c = previous_character;
    int p = c;
    for (;;) {
        if (c == InputFile::END) return 0;
        if (starts_identifier(p, c)) {
            in.unget(c);
            read_identifier(in);
            previous_character = in.get();
            return static_cast<int>(identifier_buffer.size());
        }
        if (c == '\n') {
            ++line_counter;
        } else if (c == '#') {
            if (!read_comment_line(in)) {
                previous_character = InputFile::END;
                return 0;
            }
            // The comment text stands for a line feed (or, before code on
            // its line, for the blank it replaced) in the next step.
            c = '\n';
        }
        p = c;
        c = in.get();
        if (c == InputFile::END) {
            previous_character = InputFile::END;
            return 0;
        }
    }
}

}  // namespace quorix::analysis
