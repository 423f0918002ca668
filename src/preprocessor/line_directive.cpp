// #line, #error and #pragma.  #line changes the line number (and, with a
// string literal, the file name) that messages, __LINE__, __FILE__ and the
// include record use; the work file keeps following the physical lines.
// #error reports its text, at most 99 characters of it; #warning
// (--modern) reports its text the same way, as a warning.  #pragma, #ident
// and #sccs are accepted and ignored.
#include "preprocessor/internal/file_session.hpp"

namespace quorix::preprocessor {

void FileSession::handle_line() {
    if (expander_.skip_expanded_blanks() != TOKEN_NUMBER) {
        diag_.error(msg::LINE_NO_NUMBER);
        tok_.finish_directive();
        return;
    }
    std::uint32_t value = 0;
    for (char c : area_.token()) {
        if (!is_digit(c)) break;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // The line feed that ends this line adds the 1 back.
    input_.frame_or_bottom().line = static_cast<int>(value - 1);
    if (expander_.skip_expanded_blanks() == '"') {
        const std::string_view text = area_.token();
        input_.frame_or_bottom().file_name = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view();
    }
    tok_.finish_directive();
}

void FileSession::handle_error() { report_directive_text(false); }

void FileSession::handle_warning() { report_directive_text(true); }

void FileSession::report_directive_text(bool as_warning) {
    int c;
    do c = input_.read_char_or_die();
    while (c == ' ' || c == '\t');
    char text[MAX_ERROR_TEXT];
    int length = 0;
    while (c != '\n') {
        if (length < MAX_ERROR_TEXT) text[length++] = static_cast<char>(c);
        c = input_.read_char_or_die();
    }
    // Reported with the directive's own line number.
    input_.unget_char('\n');
    const std::string_view kept(text, static_cast<size_t>(length));
    if (as_warning)
        diag_.warning(msg::WARNING_DIRECTIVE, kept);
    else
        diag_.error(msg::ERROR_DIRECTIVE, kept);
    input_.read_char_or_die();
    tok_.line_feed_read();
    work_.write_line_feed(input_.open_file_count());
}

void FileSession::handle_pragma() { tok_.finish_directive(); }

}  // namespace quorix::preprocessor
