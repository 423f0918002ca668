#include "platform/console.hpp"

#include <gtest/gtest.h>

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

TEST(TerminalRenderer, CharactersSplitAcrossWrites) {
    std::string whole = "終了\x1b[>5l\x86\xBE";
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        TerminalRenderer r;
        std::string out = r.render(whole.substr(0, cut));
        out += r.render(whole.substr(cut));
        EXPECT_EQ(out, u8str(u8"終了") + "\x1b[?25h" + u8str(u8"├")) << "cut at " << cut;
    }
}

TEST(Encoding, Utf8ToShiftJisWithBoxPairs) {
    EXPECT_EQ(utf8_to_sjis(u8str(u8"★終了 ├x│└")), "★終了 \x86\xBEx\x86\xA4\x86\xB6");
}

}  // namespace
}  // namespace quorix::platform
