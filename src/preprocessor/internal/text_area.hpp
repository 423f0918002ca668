// The one buffer in which the preprocessor keeps all its text: 5000 bytes,
// or a larger size given when it is made (--modern).
// Two stacks share it and grow towards each other: token text upward from
// the bottom, pushed-back characters downward from the top.
//
// The token side has a mark: the tokenizer writes each token's text at the
// mark, and what lies below the mark has been kept by a caller (a macro's
// name and arguments, the #define being read).  A caller keeps text with
// keep_token, extend_with_token or keep_byte and gives it back with
// release_to; a KeptText scope gives it back however the scope is left.
// Text may also be written above the mark without keeping it (put), as
// scratch space that the next token overwrites.
//
// Every write is checked against the other stack, so nothing is ever
// written past either of them; running out of room is the fatal
// "マクロ定義が大きすぎます".
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/pp_constants.hpp"

namespace quorix::preprocessor {

class TextArea {
public:
    explicit TextArea(Diagnostics& diag, int size = TEXT_AREA_SIZE)
        : diag_(diag), size_(size), pushback_top_(size), bytes_(new char[static_cast<size_t>(size)]) {
        bytes_[0] = 0;
    }
    TextArea(const TextArea&) = delete;
    TextArea& operator=(const TextArea&) = delete;

    // Where the next token's text is written; what lies below is kept.
    int mark() const { return token_text_; }

    // The current token's text.
    std::string_view token() const { return text(token_text_, token_end_); }
    std::string_view text(int from, int to) const {
        return std::string_view(bytes_.get() + from, static_cast<size_t>(to - from));
    }
    // The text kept above an earlier mark.
    std::string_view kept_since(int earlier_mark) const { return text(earlier_mark, token_text_); }
    unsigned char byte(int pos) const { return static_cast<unsigned char>(bytes_[pos]); }

    // Writing at or above the mark.  put writes one byte at pos; pos + 1
    // must stay below the pushed-back characters, which keeps room for a
    // terminator.
    void put(int pos, unsigned char c) {
        if (pos + 1 >= pushback_top_) full();
        bytes_[pos] = static_cast<char>(c);
    }
    // Writes s from pos on; pos + s.size() must stay below the pushed-back
    // characters, as for put.
    void put_text(int pos, std::string_view s) {
        if (static_cast<size_t>(pushback_top_ - pos) <= s.size()) full();
        std::memcpy(bytes_.get() + pos, s.data(), s.size());
    }
    // Ends the current token's text, written from the mark, at end.
    void finish_token(int end) {
        if (end + 1 >= pushback_top_) full();
        bytes_[end] = 0;
        token_end_ = end;
    }
    // Appends a byte to the current token's text.
    void append_to_token(unsigned char c) {
        put(token_end_, c);
        finish_token(token_end_ + 1);
    }

    // Keeping text.  keep_token keeps the current token with its
    // terminator, so that it can still be read as a text of its own;
    // extend_with_token keeps its text only, so that the next token
    // continues the kept text; keep_byte adds one byte to the kept text.
    void keep_token() { token_text_ = token_end_ + 1; }
    void extend_with_token() { token_text_ = token_end_; }
    void keep_byte(unsigned char c) {
        put(token_text_, c);
        ++token_text_;
    }
    // Adds s to the kept text.
    void keep_text(std::string_view s) {
        put_text(token_text_, s);
        token_text_ += static_cast<int>(s.size());
    }
    // Replaces the last kept byte.
    void replace_last_kept(unsigned char c) { put(token_text_ - 1, c); }
    // Gives back the blank classes at the end of the text kept above floor.
    void drop_trailing_blanks(int floor) {
        while (token_text_ > floor && is_blank_class(byte(token_text_ - 1))) --token_text_;
    }
    // Gives back everything kept above an earlier mark.
    void release_to(int earlier_mark) { token_text_ = earlier_mark; }
    // Gives back everything kept above an earlier mark, moving the current
    // token's text down to that mark.
    void release_keeping_token(int earlier_mark) {
        const int length = token_end_ - token_text_;
        std::memmove(bytes_.get() + earlier_mark, bytes_.get() + token_text_, static_cast<size_t>(length));
        token_text_ = earlier_mark;
        finish_token(earlier_mark + length);
    }

    // The push-back side.  Pushing back needs the mark + 1 below the
    // lowest pushed-back character.  A level is a position of the lowest
    // pushed-back character; empty_level() is the level with nothing
    // pushed back.
    int pushback_level() const { return pushback_top_; }
    int empty_level() const { return size_; }
    void push(unsigned char c) {
        if (token_text_ + 1 >= pushback_top_) full();
        bytes_[--pushback_top_] = static_cast<char>(c);
    }
    bool pushed_below(int floor) const { return pushback_top_ < floor; }
    unsigned char pop() { return static_cast<unsigned char>(bytes_[pushback_top_++]); }
    unsigned char peek() const { return static_cast<unsigned char>(bytes_[pushback_top_]); }

private:
    [[noreturn]] void full() { diag_.fatal(msg::TEXT_AREA_FULL); }

    Diagnostics& diag_;
    const int size_;
    int token_text_ = 0;  // the mark
    int token_end_ = 0;   // the terminator of the current token
    int pushback_top_;
    std::unique_ptr<char[]> bytes_;
};

// Text kept above the mark the area had when the scope began.  However the
// scope is left, the area is released to that mark; release() gives the
// text back earlier, where what follows must be written from the mark.
class KeptText {
public:
    explicit KeptText(TextArea& area) : area_(area), mark_(area.mark()) {}
    ~KeptText() { area_.release_to(mark_); }
    KeptText(const KeptText&) = delete;
    KeptText& operator=(const KeptText&) = delete;

    int mark() const { return mark_; }
    void release() { area_.release_to(mark_); }

private:
    TextArea& area_;
    const int mark_;
};

}  // namespace quorix::preprocessor
