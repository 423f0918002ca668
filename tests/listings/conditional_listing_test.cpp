// The .MCR listing, byte for byte: marks, bars, the tab rule, lines that
// look like directives but are none, deep nesting, and its failures.
#include "listings/conditional_listing.hpp"

#include <gtest/gtest.h>

#include "common/format.hpp"
#include "listings/expected_heading.hpp"
#include "support/test_support.hpp"

namespace quorix::listings {
namespace {

using test::CaptureConsole;
using test::fatal_text_of;
using test::read_file;
using test::TempDir;
using test::write_file;

const std::string HEADING = test::expected_nesting_heading("★条件コンパイルネスト対応出力\n");

// The run context is built from the console. Members are initialised in the order they are
// declared, so console has to stay above ctx.
struct Fixture {
    TempDir dir;
    CaptureConsole console;
    RunContext ctx{console};

    // Lists the source and returns the report.
    std::string list(const std::string& source) {
        write_file(dir.file("src/T.C"), source);
        write_conditional_listing(ctx, dir.file("src/T.C"), dir.file("T"));
        return read_file(dir.file("T.MCR"));
    }
};

struct Case {
    const char* name;
    std::string source;
    std::string body;  // the listed lines between the heading and the closing "\n\n"
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ConditionalListing : public ::testing::TestWithParam<Case> {};

TEST_P(ConditionalListing, ListsEveryLineWithItsMarkAndBars) {
    Fixture f;
    EXPECT_EQ(f.list(GetParam().source), HEADING + GetParam().body + "\n\n");
}

std::string long_line(400, 'x');

// A directive needs its # in column one and the word right behind it, in upper or lower case, so "
// #if 0" and "# if 0" are plain text at level 1. A stray #endif shows -- and leaves the level at
// 0. One tab goes from the end of the whole listed line, separator tab included: an empty line
// ends at the colon, a line of two tabs keeps two of three. Ctrl-Z ends the source. The NUL case
// gives its lengths, 8 and 21, because a string built from a bare literal stops at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConditionalListing,
    ::testing::Values(
        Case{"empty_file", "", ""},
        Case{"no_directives", "int a;\n\nint b;\n",
             "   1: 0:      :\tint a;\n"
             "   2: 0:      :\n"
             "   3: 0:      :\tint b;\n"},
        Case{"ifdef_else_endif", "#ifdef X\na;\n#else\nb;\n#endif\n",
             "   1: 1:▽    :\t#ifdef X\n"
             "   2: 1:      :\t|\ta;\n"
             "   3: 1:◇    :\t#else\n"
             "   4: 1:      :\t|\tb;\n"
             "   5: 1:△   1:\t#endif\n"},
        Case{"nested_group", "#if A\n#ifndef B\nx;\n#elif C\n#endif\ny;\n#endif\n",
             "   1: 1:▽    :\t#if A\n"
             "   2: 2:▽    :\t|\t#ifndef B\n"
             "   3: 2:      :\t|\t|\tx;\n"
             "   4: 2:◇    :\t|\t#elif C\n"
             "   5: 2:△   2:\t|\t#endif\n"
             "   6: 1:      :\t|\ty;\n"
             "   7: 1:△   1:\t#endif\n"},
        Case{"upper_case_and_indented", "#IF 0\n  #if 0\n# if 0\n#Else\n#ENDIF\n",
             "   1: 1:▽    :\t#IF 0\n"
             "   2: 1:      :\t|\t  #if 0\n"
             "   3: 1:      :\t|\t# if 0\n"
             "   4: 1:◇    :\t#Else\n"
             "   5: 1:△   1:\t#ENDIF\n"},
        Case{"stray_endif_and_else", "#endif\nx;\n#else\n",
             "   1:--:×    :\t#endif\n"
             "   2: 0:      :\tx;\n"
             "   3: 0:◇    :\t#else\n"},
        Case{"short_lines_are_no_directives", "#i\n#endi\n#",
             "   1: 0:      :\t#i\n"
             "   2: 0:      :\t#endi\n"
             "   3: 0:      :\t#\n"},
        Case{"one_trailing_tab_removed", "a;\t\n\t\n\t\t\n",
             "   1: 0:      :\ta;\n"
             "   2: 0:      :\t\n"
             "   3: 0:      :\t\t\n"},
        Case{"last_line_without_line_feed", "#if X\nend;",
             "   1: 1:▽    :\t#if X\n"
             "   2: 1:      :\t|\tend;\n"},
        Case{"line_of_400_characters", "#if X\n" + long_line + "\n#endif\n",
             "   1: 1:▽    :\t#if X\n"
             "   2: 1:      :\t|\t" + long_line + "\n"
             "   3: 1:△   1:\t#endif\n"},
        Case{"carriage_returns_and_ctrl_z", "#if X\r\na;\r\n#endif\r\n\x1ahidden\n",
             "   1: 1:▽    :\t#if X\n"
             "   2: 1:      :\t|\ta;\n"
             "   3: 1:△   1:\t#endif\n"},
        Case{"nul_byte_kept_in_line", std::string("a\0b;\nc;\n", 8),
             std::string("   1: 0:      :\ta\0b;\n", 21) + "   2: 0:      :\tc;\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The #if of level n stands on line n, and its #endif has to name that line even with 25 groups
// open at once.
TEST(ConditionalListingDepth, LevelsBeyondNineteenKeepTheirOpeningLines) {
    constexpr int depth = 25;
    std::string source;
    std::string body;
    for (int level = 1; level <= depth; ++level) {
        source += "#if L\n";
        body += format("%4d:%2d:▽    :\t", level, level);
        for (int bar = 1; bar < level; ++bar) body += "|\t";
        body += "#if L\n";
    }
    for (int level = depth; level >= 1; --level) {
        int line = 2 * depth + 1 - level;
        source += "#endif\n";
        body += format("%4d:%2d:△%4d:\t", line, level, level);
        for (int bar = 1; bar < level; ++bar) body += "|\t";
        body += "#endif\n";
    }
    Fixture f;
    EXPECT_EQ(f.list(source), HEADING + body + "\n\n");
}

TEST(ConditionalListingRun, ShowsItsProgressText) {
    Fixture f;
    f.list("x;\n");
    // The text fills 32 Shift-JIS columns, two for each full-width character, and the escape moves
    // the cursor back by the same 32, so that the next progress text overwrites it.
    EXPECT_EQ(f.console.text, "★条件コンパイルネスト出力中... \x1b[32D");
}

TEST(ConditionalListingRun, MissingSourceEndsTheRunAfterTheHeading) {
    Fixture f;
    EXPECT_EQ(fatal_text_of([&] { write_conditional_listing(f.ctx, f.dir.file("src/NONE.C"), f.dir.file("NONE")); }),
              "\n\nワークファイルが使用できません");
    // The heading is written before the source is opened, and it reaches the file although the run
    // ends there.
    EXPECT_EQ(read_file(f.dir.file("NONE.MCR")), HEADING);
}

TEST(ConditionalListingRun, UncreatableReportEndsTheRun) {
    Fixture f;
    write_file(f.dir.file("src/T.C"), "x;\n");
    EXPECT_EQ(fatal_text_of([&] { write_conditional_listing(f.ctx, f.dir.file("src/T.C"), f.dir.file("missing/T")); }),
              "\n\n出力ファイルのオープンに失敗しました");
}

}  // namespace
}  // namespace quorix::listings

namespace quorix::listings {
namespace {

// With the groups kept, the listing records each group's lines as its
// marks show them; the listing itself stays the same.
TEST(ConditionalListing, KeepsTheGroupsForTheExports) {
    Fixture plain;
    const std::string source =
        "#ifdef A\n#if B\nx\n#elif C\n#else\n#endif\n#endif\n#endif\n#ifndef D\n";
    const std::string listing = plain.list(source);

    Fixture kept;
    ConditionalGroups groups;
    // The context holds a pointer, so groups must be set before the listing and outlive it.
    kept.ctx.kept_conditionals = &groups;
    EXPECT_EQ(kept.list(source), listing);
    // Groups stand in the order they open, the outer one before the one inside it.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].line, 1);
    EXPECT_EQ(groups[0].level, 1);
    EXPECT_TRUE(groups[0].branches.empty());
    EXPECT_EQ(groups[0].end_line, 7);
    EXPECT_EQ(groups[1].line, 2);
    EXPECT_EQ(groups[1].level, 2);
    EXPECT_EQ(groups[1].branches, (std::vector<int>{4, 5}));
    EXPECT_EQ(groups[1].end_line, 6);
    // Line 8 closes nothing; the group of line 9 is never closed.
    EXPECT_EQ(groups[2].line, 9);
    EXPECT_EQ(groups[2].level, 1);
    // Lines count from 1, so 0 can mark a group without an #endif.
    EXPECT_EQ(groups[2].end_line, 0);
}

}  // namespace
}  // namespace quorix::listings
