// The one 5000-byte buffer in which the preprocessor keeps all its text.
// Two stacks share it and grow towards each other: token text upward from
// the bottom (token_text is where the next token is written, token_end the
// terminator of the current one; text below token_text has been kept by a
// caller), and pushed-back characters downward from the top (pushback_top
// is the next character to be read again).  Every write is checked against
// the other stack, so nothing is ever written past either of them; running
// out of room is the fatal "マクロ定義が大きすぎます".
#pragma once

#include <cstring>
#include <string_view>

#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/pp_constants.hpp"

namespace quorix::preprocessor {

class TextArea {
public:
    explicit TextArea(Diagnostics& diag) : diag_(diag) { reset(); }

    void reset() {
        token_text = 0;
        token_end = 0;
        pushback_top = TEXT_AREA_SIZE;
        bytes_[0] = 0;
    }

    int token_text = 0;
    int token_end = 0;
    int pushback_top = TEXT_AREA_SIZE;

    char* at(int pos) { return bytes_ + pos; }
    const char* at(int pos) const { return bytes_ + pos; }
    unsigned char byte(int pos) const { return static_cast<unsigned char>(bytes_[pos]); }

    // The current token's text.
    std::string_view token() const { return text(token_text, token_end); }
    std::string_view text(int from, int to) const {
        return std::string_view(bytes_ + from, static_cast<size_t>(to - from));
    }

    // Pushing back needs token_text + 1 below pushback_top.
    void push(unsigned char c) {
        if (token_text + 1 >= pushback_top) full();
        bytes_[--pushback_top] = static_cast<char>(c);
    }
    bool pushed_below(int floor) const { return pushback_top < floor; }
    unsigned char pop() { return static_cast<unsigned char>(bytes_[pushback_top++]); }
    unsigned char peek() const { return static_cast<unsigned char>(bytes_[pushback_top]); }

    // Writes one byte of token text at pos; pos + 1 must stay below the
    // pushed-back characters, which keeps room for the terminator.
    void put(int pos, unsigned char c) {
        if (pos + 1 >= pushback_top) full();
        bytes_[pos] = static_cast<char>(c);
    }
    // Ends the current token's text at end with a terminator.
    void finish_token(int end) {
        if (end + 1 >= pushback_top) full();
        bytes_[end] = 0;
        token_end = end;
    }
    // Appends a byte to the current token's text.
    void append_to_token(unsigned char c) {
        put(token_end, c);
        finish_token(token_end + 1);
    }
    // Copies text to pos (token side); returns the position after it.
    int copy_to(int pos, std::string_view s) {
        if (s.empty()) return pos;
        if (pos + static_cast<int>(s.size()) >= pushback_top) full();
        std::memmove(bytes_ + pos, s.data(), s.size());
        return pos + static_cast<int>(s.size());
    }

private:
    [[noreturn]] void full() { diag_.fatal(msg::TEXT_AREA_FULL); }

    Diagnostics& diag_;
    char bytes_[TEXT_AREA_SIZE];
};

}  // namespace quorix::preprocessor
