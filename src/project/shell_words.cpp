/*
 * Scans the command once, left to right, gathering characters in one word that a blank outside
 * quotes, or the end, moves to the result. Each branch leaves i on the first character it has not
 * used, and an unclosed quote discards all words.
 */
#include "project/shell_words.hpp"

namespace quorix::project {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Inside double quotes a backslash escapes only these.
bool escapable_in_double_quotes(char c) { return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n'; }

}  // namespace

std::optional<std::vector<std::string>> split_shell_words(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;  // a word has begun, perhaps with an empty pair of quotes
    size_t i = 0;
    const size_t n = command.size();
    while (i < n) {
        char c = command[i];
        if (blank(c)) {
            // Testing in_word instead of word.empty() keeps the empty word of '' and makes a run
            // of blanks add nothing.
            if (in_word) words.push_back(std::move(word));
            word.clear();
            in_word = false;
            ++i;
        } else if (c == '\\') {
            if (i + 1 == n) {
                word += '\\';
                in_word = true;
                ++i;
            } else {
                // A removed line feed does not begin a word, so one between two blanks yields no
                // empty word.
                if (command[i + 1] != '\n') {
                    word += command[i + 1];
                    in_word = true;
                }
                i += 2;
            }
        } else if (c == '\'') {
            size_t close = command.find('\'', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            word.append(command.substr(i + 1, close - i - 1));
            in_word = true;
            i = close + 1;
        } else if (c == '"') {
            in_word = true;
            for (++i;; ++i) {
                if (i >= n) return std::nullopt;
                char d = command[i];
                if (d == '"') break;
                // Before any other character the backslash is added as plain text and the next
                // turn adds that character: "\n" typed as two characters stays two.
                if (d == '\\' && i + 1 < n && escapable_in_double_quotes(command[i + 1])) {
                    if (command[i + 1] != '\n') word += command[i + 1];
                    ++i;
                } else {
                    word += d;
                }
            }
            ++i;  // the closing quote
        } else {
            word += c;
            in_word = true;
            ++i;
        }
    }
    // The last word has no blank after it to end it.
    if (in_word) words.push_back(std::move(word));
    return words;
}

}  // namespace quorix::project
