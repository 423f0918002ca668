#include "platform/console.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/encoding.hpp"
#include "support/u8.hpp"

namespace quorix::platform {
namespace {

TEST(TerminalRenderer, ShiftJisBecomesUtf8) {
    TerminalRenderer r;
    EXPECT_EQ(r.render("★終了...ﾌｧｲﾙ"), u8str(u8"★終了...ﾌｧｲﾙ"));
}

TEST(TerminalRenderer, Pc98BoxDrawingPairs) {
    TerminalRenderer r;
    EXPECT_EQ(r.render("\x86\xBE\x86\xB6\x86\xA4"), u8str(u8"├└│"));
}

TEST(TerminalRenderer, CursorSequencesAndOtherEscapes) {
    TerminalRenderer r;
    EXPECT_EQ(r.render("\x1b[>5h\x1b[2J\x1b[32D\x1b[>5l"), "\x1b[?25l\x1b[2J\x1b[32D\x1b[?25h");
    EXPECT_EQ(r.render("\x1b[>6h"), "\x1b[>6h");
}

// An ESC whose next byte can end no sequence is a lone ESC: the byte after
// it is text, so a Shift-JIS character there is still converted.
TEST(TerminalRenderer, EscapeBeforeAByteThatEndsNoSequence) {
    TerminalRenderer r;
    EXPECT_EQ(r.render("\x1b\x8a\x4a[7m"), "\x1b" + u8str(u8"開") + "[7m");
    EXPECT_EQ(r.render("\x1b\n\x1b\x1b[3D"), "\x1b\n\x1b\x1b[3D");
}

TEST(TerminalRenderer, CharactersSplitAcrossWrites) {
    std::string whole = "終了\x1b[>5l\x86\xBE★\x1b[3D";
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        TerminalRenderer r;
        std::string out = r.render(whole.substr(0, cut));
        out += r.render(whole.substr(cut));
        EXPECT_EQ(out, u8str(u8"終了") + "\x1b[?25h" + u8str(u8"├★") + "\x1b[2D") << "cut at " << cut;
    }
}

// Cursor-left counts are Shift-JIS columns; the terminal moves over the
// same characters by their terminal columns ("★" and "├" take one there,
// kanji two, half-width katakana one in both).
TEST(TerminalRenderer, CursorLeftCountsTheCharactersItCovers) {
    struct Case {
        const char* stream;
        std::string expected;
    } cases[] = {
        {"abc\x1b[2D", "abc\x1b[2D"},
        {"★終了...\x1b[9D", u8str(u8"★終了...") + "\x1b[8D"},
        {"x★終\x1b[4D", u8str(u8"x★終") + "\x1b[3D"},
        {"\x86\xBEﾌｧ\x1b[4D", u8str(u8"├ﾌｧ") + "\x1b[3D"},
        // Beyond the characters of the line the columns move as they are.
        {"★\x1b[5D", u8str(u8"★") + "\x1b[4D"},
        // A line feed starts the line again.
        {"★★\n★\x1b[4D", u8str(u8"★★\n★") + "\x1b[3D"},
        // Text written after a move overwrites from the cursor.
        {"★★★\x1b[4D終\x1b[2D", u8str(u8"★★★") + "\x1b[2D" + u8str(u8"終") + "\x1b[2D"},
    };
    for (const Case& c : cases) {
        TerminalRenderer r;
        EXPECT_EQ(r.render(c.stream), c.expected) << c.stream;
    }
}

// The visible text of one terminal line after UTF-8 output: printable
// characters overwrite cells at the cursor (a wide one takes two), "\r"
// returns to the start, "\n" starts a new line, "\e[nD" moves left, and
// other sequences change nothing on the line.
class TerminalLine {
public:
    void feed(const std::string& out) {
        size_t i = 0;
        while (i < out.size()) {
            const unsigned char b = static_cast<unsigned char>(out[i]);
            if (b == 0x1b) {
                size_t end = out.find_first_of("ABCDEFGHJKSTfhlm", i + 2);
                std::string seq = out.substr(i, end - i + 1);
                if (seq.back() == 'D') column_ = std::max(0, column_ - std::stoi(seq.substr(2)));
                i = end + 1;
                continue;
            }
            if (b == '\n') {
                cells_.clear();
                column_ = 0;
                ++i;
                continue;
            }
            if (b == '\r') {
                column_ = 0;
                ++i;
                continue;
            }
            const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            const std::string ch = out.substr(i, len);
            i += len;
            const int width = terminal_columns(ch);
            if (cells_.size() < static_cast<size_t>(column_ + width)) cells_.resize(column_ + width, " ");
            cells_[column_] = ch;
            if (width == 2) cells_[column_ + 1] = "";
            column_ += width;
        }
    }
    // The line without its trailing blanks.
    std::string text() const {
        std::string s;
        for (const std::string& c : cells_) s += c;
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

private:
    std::vector<std::string> cells_;
    int column_ = 0;
};

// The progress line of one file and the closing lines of a run, as the
// run writes them in Shift-JIS: on the terminal each step must cover the
// one before it exactly, leaving the file name's "..." and nothing stray.
TEST(TerminalRenderer, ProgressLineEndsAsOnAShiftJisConsole) {
    const std::string file_line =
        "\n現在処理中のプログラム　       main.c...    "
        "★条件コンパイルネスト出力中... \x1b[32D★プリプロセス中...             \x1b[32D"
        "★インクルードツリー出力中...   \x1b[32D★ネスト出力中...               \x1b[32D"
        "★関数定義／呼び出し抽出中...   \x1b[32D★関数単位ｸﾛｽﾘﾌｧﾚﾝｽ作成中...    \x1b[32D"
        "★ｸﾛｽﾘﾌｧﾚﾝｽ作成中...            \x1b[32D★終了...                       ";
    const std::string closing =
        "\n\n現在、全てのファイルの集計処理中...    ★関数ツリー作成中...   main        \x1b[14D"
        "  run         \x1b[14D              \x1b[36D★定義関数リスト出力中...       \x1b[32D"
        "★使用関数リスト出力中...       \x1b[32D★全ファイルのｸﾛｽﾘﾌｧﾚﾝｽ作成中...\x1b[32D"
        "★終了...                       ";

    TerminalRenderer r;
    TerminalLine line;
    // Written in the pieces the program writes.
    for (const std::string& piece : {file_line.substr(0, 40), file_line.substr(40)}) line.feed(r.render(piece));
    EXPECT_EQ(line.text(), u8str(u8"現在処理中のプログラム　       main.c...    ★終了..."));

    line.feed(r.render(closing));
    EXPECT_EQ(line.text(), u8str(u8"現在、全てのファイルの集計処理中...    ★終了..."));
}

TEST(Encoding, Utf8ToShiftJisWithBoxPairs) {
    EXPECT_EQ(utf8_to_sjis(u8str(u8"★終了 ├x│└")), "★終了 \x86\xBEx\x86\xA4\x86\xB6");
}

TEST(Encoding, ShiftJisToUtf8) {
    struct Case {
        std::string sjis;
        std::string utf8;
    } cases[] = {
        {"abc\t\n", "abc\t\n"},
        {"\x82\xA0\x8A\xD6", u8str(u8"あ関")},
        {"\x81\x9A\x81\x40", u8str(u8"★　")},
        {"\xB1\xDF\xA1", u8str(u8"ｱﾟ｡")},
        {"\x86\xBE\x86\xB6\x86\xA4", u8str(u8"├└│")},
        // A lead byte without its second byte; the byte after it stays.
        {"\x82\n\x82", "?\n?"},
        {"\x82\x7F", "?\x7F"},
    };
    for (const Case& c : cases) EXPECT_EQ(sjis_to_utf8(c.sjis), c.utf8);
}

TEST(Encoding, TerminalColumns) {
    EXPECT_EQ(terminal_columns("a"), 1);
    EXPECT_EQ(terminal_columns(u8str(u8"★")), 1);
    EXPECT_EQ(terminal_columns(u8str(u8"├")), 1);
    EXPECT_EQ(terminal_columns(u8str(u8"ｸ")), 1);
    EXPECT_EQ(terminal_columns(u8str(u8"関")), 2);
    EXPECT_EQ(terminal_columns(u8str(u8"あ")), 2);
    EXPECT_EQ(terminal_columns(u8str(u8"　")), 2);
    EXPECT_EQ(terminal_columns(u8str(u8"／")), 2);
}

TEST(Encoding, ValidUtf8) {
    EXPECT_TRUE(is_valid_utf8("caf\xC3\xA9 " + u8str(u8"★")));
    EXPECT_FALSE(is_valid_utf8("\x82\xA0"));
    EXPECT_FALSE(is_valid_utf8("\xC3"));
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // a surrogate
}

}  // namespace
}  // namespace quorix::platform
