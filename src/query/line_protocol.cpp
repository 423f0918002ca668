/*
 * Turns a command line into a question for an IndexReader and the answers into counted rows,
 * inside a prompt loop that holds one reader at a time. The loop handles quitting and reloading
 * itself; other non-empty lines go through answer_command, which picks the kind from the first
 * character and takes the rest as the argument. A failed reload or question is reported and the
 * loop goes on, while a failed first open ends the run before any prompt.
 */
#include "query/line_protocol.hpp"

#include <optional>
#include <stdexcept>
#include <string>

namespace quorix::query {

namespace {

std::optional<QueryKind> command_kind(char digit) {
    switch (digit) {
        case '0': return QueryKind::Symbol;
        case '1': return QueryKind::Definitions;
        case '2': return QueryKind::Callees;
        case '3': return QueryKind::Callers;
        case '4': return QueryKind::Text;
        case '6': return QueryKind::Pattern;
        case '7': return QueryKind::File;
        case '8': return QueryKind::Includers;
        case '9': return QueryKind::Assignments;
        default: return std::nullopt;
    }
}

// A field of an answer row: one word for the function, no line end in any.
std::string field(std::string text, bool one_word) {
    // A blank in a path or function would shift the columns after it, so "my file.c" becomes
    // "my_file.c". The text is the last column and keeps its blanks.
    for (char& c : text)
        if (c == '\n' || c == '\r' || (one_word && (c == ' ' || c == '\t'))) c = '_';
    return text;
}

const char* const NO_LINES = "cscope: 0 lines\n";

}  // namespace

std::string answer_command(IndexReader& reader, const std::string& command) {
    if (command.empty()) return NO_LINES;
    const std::optional<QueryKind> kind = command_kind(command[0]);
    if (!kind) return NO_LINES;
    std::string argument = command.substr(1);
    // Texts and patterns are taken as they stand; names lose their blanks.
    if (*kind != QueryKind::Text && *kind != QueryKind::Pattern) {
        // "1  main " leaves "main". With nothing but blanks, npos as the count erases everything,
        // and in the next line npos + 1 wraps to 0.
        argument.erase(0, argument.find_first_not_of(" \t"));
        argument.erase(argument.find_last_not_of(" \t") + 1);
    }
    if (argument.empty()) return NO_LINES;
    const std::vector<Answer> answers = reader.ask(*kind, argument);
    std::string out = "cscope: " + std::to_string(answers.size()) + " lines\n";
    for (const Answer& a : answers) {
        out += field(a.path, true) + " " + field(a.function.empty() ? GLOBAL_SCOPE : a.function, true) + " " +
               std::to_string(a.line) + " " + field(a.text, false) + "\n";
    }
    return out;
}

int serve_line_protocol(const ReaderFactory& open, std::istream& in, std::ostream& out, std::ostream& errors) {
    std::unique_ptr<IndexReader> reader;
    try {
        reader = open();
    } catch (const std::exception& e) {
        errors << "quorix-query: " << e.what() << "\n";
        return 2;
    }
    std::string line;
    for (;;) {
        out << ">> " << std::flush;
        if (!std::getline(in, line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "q" || line == "Q") break;
        if (line == "r" || line == "R") {
            try {
                // If open() throws, the assignment never happens and the earlier reader goes on
                // answering.
                reader = open();
            } catch (const std::exception& e) {
                errors << "quorix-query: " << e.what() << "\n";
            }
            continue;
        }
        if (line.empty()) continue;
        try {
            // The answer is complete before any of it is written, so after an error the zero count
            // below is the only reply.
            out << answer_command(*reader, line);
        } catch (const std::exception& e) {
            errors << "quorix-query: " << e.what() << "\n";
            out << NO_LINES;
        }
        out << std::flush;
    }
    out << std::flush;
    return 0;
}

}  // namespace quorix::query
