// The console.  The program writes Shift-JIS bytes and escape sequences to
// standard output.  When standard output is a terminal with a UTF-8 locale
// (or QUORIX_CONSOLE=utf8 forces it), the stream is rendered for it: text
// becomes UTF-8, and the cursor sequences "\e[>5h" / "\e[>5l" become
// "\e[?25l" / "\e[?25h".  Otherwise (a pipe, a file, QUORIX_CONSOLE=raw)
// every byte goes out as written.  A character or sequence split across two
// writes is converted as a whole.
#pragma once

#include <string>
#include <string_view>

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
};

// Turns the console stream into UTF-8 terminal output, keeping state
// between writes.
class TerminalRenderer {
public:
    std::string render(std::string_view bytes);

private:
    std::string pending_;  // an unfinished character or escape sequence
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

private:
    Mode mode_;
    TerminalRenderer renderer_;
};

}  // namespace quorix::platform
