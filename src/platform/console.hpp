// The console.  The program writes Shift-JIS bytes and escape sequences to
// standard output.  When standard output is a terminal with a UTF-8 locale
// (or QUORIX_CONSOLE=utf8 or --utf8 asks for it), the stream is rendered
// for it: text becomes UTF-8, the cursor sequences "\e[>5h" / "\e[>5l"
// become "\e[?25l" / "\e[?25h", and each cursor-left sequence moves back
// over the terminal columns of the characters that its Shift-JIS columns
// covered.  Otherwise (a pipe, a file, QUORIX_CONSOLE=raw) every byte goes
// out as written.  A character or sequence split across two writes is
// converted as a whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/encoding.hpp"

namespace quorix::platform {

// The program's own cursor sequences; the console renders them for a
// terminal that knows other ones.
inline constexpr std::string_view HIDE_CURSOR = "\x1b[>5h";
inline constexpr std::string_view SHOW_CURSOR = "\x1b[>5l";

// Where console text goes; tests capture it.
class ConsoleSink {
public:
    virtual ~ConsoleSink() = default;
    virtual void write(std::string_view bytes) = 0;
    // The bytes that reach the output when bytes are written on their own
    // (as they are, unless the console renders them).
    virtual std::string as_written(std::string_view bytes) const { return std::string(bytes); }
    // Asks for the UTF-8 rendering from now on (--utf8).  A sink that keeps
    // the bytes as written ignores it.
    virtual void use_utf8() {}
};

// Turns the console stream into UTF-8 terminal output, keeping state
// between writes.
//
// The cursor-left counts of the stream are Shift-JIS columns, where every
// double-byte character takes two; on a UTF-8 terminal "★", the box-drawing
// lines and the other ambiguous-width characters take one.  The renderer
// therefore keeps the characters of the current line with both widths and
// the cursor's place among them: text overwrites from the cursor, a line
// feed or carriage return starts the line again, and a cursor-left of N
// moves back over the characters before the cursor whose Shift-JIS columns
// make up N, by the sum of their terminal columns.  Columns beyond the
// characters it knows are moved as they are.
class TerminalRenderer {
public:
    std::string render(std::string_view bytes);

private:
    struct Cell {
        int sjis_columns;
        int terminal_columns;
    };

    void text_char(std::string_view sjis, std::string_view utf8, std::string& out);
    void put_cell(Cell cell);
    void finish_escape(std::string& out);
    int cursor_left_columns(int sjis_columns);

    SjisDecoder decoder_;
    std::string escape_;      // an unfinished escape sequence, empty when none
    std::vector<Cell> line_;  // the characters of the current line
    size_t cursor_ = 0;       // how many of them stand before the cursor
};

class Console final : public ConsoleSink {
public:
    enum class Mode { Raw, Utf8 };

    // QUORIX_CONSOLE=raw|utf8 decides; otherwise Utf8 when standard output
    // is a terminal and the locale's character set is UTF-8.
    static Mode detect_mode();

    explicit Console(Mode mode) : mode_(mode) {}
    ~Console() override;

    void write(std::string_view bytes) override;
    std::string as_written(std::string_view bytes) const override;
    void use_utf8() override { mode_ = Mode::Utf8; }

private:
    Mode mode_;
    TerminalRenderer renderer_;
};

}  // namespace quorix::platform
