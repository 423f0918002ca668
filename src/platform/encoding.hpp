// Conversions between Shift-JIS (code page 932) and UTF-8.  The program's
// texts are Shift-JIS; a UTF-8 terminal, the --utf8 reports and the exports
// need them converted.  The three box-drawing characters of the NEC PC-98
// set that the reports draw trees with (0x86 0xBE, 0x86 0xB6, 0x86 0xA4)
// have no code page 932 mapping and are converted as "├", "└" and "│";
// half-width katakana become their Unicode forms (U+FF61 to U+FF9F).
//
// Conversion goes character by character through one table built on first
// use, so converting a large report costs a lookup per character.  A lead
// byte followed by a byte that cannot be a second byte is no character: it
// becomes "?" and the byte after it is read on its own, so a line feed
// after a stray lead byte stays a line feed.
#pragma once

#include <string>
#include <string_view>

namespace quorix::platform {

// How a text file is written: the program's Shift-JIS bytes as they are,
// or converted to UTF-8.
enum class TextEncoding { ShiftJis, Utf8 };

// True for a byte that starts a double-byte Shift-JIS character.
inline bool is_sjis_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// True for a byte that can be the second byte of a double-byte character.
inline bool is_sjis_trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// UTF-8 of a single-byte character; "?" for a byte without a mapping.
std::string_view sjis_single_to_utf8(unsigned char b);

// UTF-8 of the double-byte character lead, trail (trail must pass
// is_sjis_trail); "?" for a pair without a mapping.
std::string_view sjis_pair_to_utf8(unsigned char lead, unsigned char trail);

// Reads a Shift-JIS stream in pieces and hands on each character with its
// bytes and its UTF-8 form; a lead byte at the end of a piece waits for the
// next piece.
class SjisDecoder {
public:
    template <class OnChar>
    void decode(std::string_view bytes, OnChar&& on_char) {
        for (char ch : bytes) {
            const unsigned char b = static_cast<unsigned char>(ch);
            if (has_lead_) {
                has_lead_ = false;
                if (is_sjis_trail(b)) {
                    const char pair[2] = {lead_, ch};
                    on_char(std::string_view(pair, 2), sjis_pair_to_utf8(static_cast<unsigned char>(lead_), b));
                    continue;
                }
                on_char(std::string_view(&lead_, 1), std::string_view("?"));
            }
            if (is_sjis_lead(b)) {
                lead_ = ch;
                has_lead_ = true;
            } else {
                on_char(std::string_view(&ch, 1), sjis_single_to_utf8(b));
            }
        }
    }

    // A lead byte still waiting at the end of the stream becomes "?".
    template <class OnChar>
    void finish(OnChar&& on_char) {
        if (!has_lead_) return;
        has_lead_ = false;
        on_char(std::string_view(&lead_, 1), std::string_view("?"));
    }

private:
    char lead_ = 0;
    bool has_lead_ = false;
};

// Converts a whole Shift-JIS text to UTF-8.
std::string sjis_to_utf8(std::string_view text);

// Converts UTF-8 text to Shift-JIS; "├", "└" and "│" become the PC-98
// codes.  A character without a mapping becomes "?".
std::string utf8_to_sjis(std::string_view text);

// True when text is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// The columns one UTF-8 character takes on a terminal: 2 for the East
// Asian wide and full-width characters (kanji, kana, full-width forms, the
// ideographic space), 1 for every other character, the ambiguous ones such
// as "★", "○" and the box-drawing lines included (as a terminal in a
// UTF-8 locale shows them).
int terminal_columns(std::string_view utf8_char);

}  // namespace quorix::platform
