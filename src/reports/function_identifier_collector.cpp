// Identifiers of a function for its cross-reference.  The previous
// character decides where a name may start, so the letters of numbers
// (10L, 0x1F) never make one.
#include "reports/function_identifier_collector.hpp"

namespace quorix::reports {

using analysis::Scanner;
using platform::InputFile;

namespace {

// The character that stands in the text just before the next one get()
// returns.  Characters pushed back are the text's own, so the position
// tell() gives is exact.
int character_before_next(const InputFile& in) {
    InputFile::Position at = in.tell();
    return at > 0 ? static_cast<unsigned char>(in.text()[at - 1]) : '\n';
}

}  // namespace

void collect_function_identifier(FunctionXref& xref, int c, InputFile& in) {
    Scanner& scanner = xref.scanner;
    if (Scanner::starts_identifier(scanner.previous_character, c)) {
        in.unget(c);
        scanner.read_identifier(in);
        if (!scanner.is_keyword()) {
            if (Scanner::next_is_open_paren(in)) scanner.append_to_identifier(CALL_MARK);
            xref.function_names.add(scanner.identifier_buffer, scanner.line_counter);
        }
        // The name's last character, or the last blank skipped before '('.
        scanner.note_passed_character(character_before_next(in));
        return;
    }
    if (c == '#') {
        scanner.read_comment_line(in);
        scanner.note_line_start();  // the comment line counts as a line feed
        return;
    }
    scanner.note_passed_character(c);
}

}  // namespace quorix::reports
