// The .NST listing, byte for byte, from hand-written work files: marks,
// bars, tab compression, folded repeats, the two warnings, deep levels,
// long lines and the failures.
#include "listings/nesting_listing.hpp"

#include <gtest/gtest.h>

#include <filesystem>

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

const std::string HEADING = test::expected_nesting_heading("★ネスト対応出力\n");
const std::string OPEN_BLOCK_WARNING = "《注意：上の関数／データ構造は「｛」の数が多すぎます》\n";
const std::string OPEN_FILE_WARNING = "《注意：ファイル全体で「｛」の数が多すぎます》\n";

struct Fixture {
    TempDir dir;
    CaptureConsole console;
    RunContext ctx{console};

    std::string list(const std::string& work_text) {
        write_file(dir.file("QUORIX.TMP"), work_text);
        write_nesting_listing(ctx, dir.file("QUORIX.TMP"), dir.file("T"));
        return read_file(dir.file("T.NST"));
    }
};

struct Case {
    const char* name;
    std::string work_text;
    std::string body;     // the listed lines (and warnings) after the heading
    std::string closing;  // what follows the "\n\n" after the last line
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class NestingListing : public ::testing::TestWithParam<Case> {};

TEST_P(NestingListing, ListsEveryLineWithItsMarkAndBars) {
    Fixture f;
    EXPECT_EQ(f.list(GetParam().work_text), HEADING + GetParam().body + "\n\n" + GetParam().closing);
}

const std::string long_text(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lines, NestingListing,
    ::testing::Values(
        Case{"empty_work_file", "", "", "\n"},
        Case{"function_with_else", "int f()\n{\n\tif (a) {\n\t\tx;\n\t} else {\n\t\ty;\n\t}\n}\n",
             "   1: 0:      :\tint f()\n"
             "   2: 1:▽    :\t{\n"
             "   3: 2:▽    :\t|\tif (a) {\n"
             "   4: 2:      :\t|\t|\tx;\n"
             "   5: 2:◇    :\t|\t} else {\n"
             "   6: 2:      :\t|\t|\ty;\n"
             "   7: 2:△   3:\t|\t}\n"
             "   8: 1:△   2:\t}\n",
             "\n"},
        Case{"two_levels_closed_at_once", "a {\n b {\n  c {\n  }}\n }\n",
             "   1: 1:▽    :\ta {\n"
             "   2: 2:▽    :\t|b {\n"
             "   3: 3:▽    :\t||c {\n"
             "   4: 2:△   2:\t| }}\n"
             "   5: 1:△   1:\t }\n",
             "\n"},
        Case{"column_one_brace_with_blocks_open", "{\n{\n{\n}\nx;\n",
             "   1: 1:▽    :\t{\n"
             "   2: 2:▽    :\t{\n"
             "   3: 3:▽    :\t{\n"
             "   4: 3:△   3:\t}\n" +
                 OPEN_BLOCK_WARNING +
                 "   5: 0:      :\tx;\n",
             "\n"},
        Case{"stray_closing_brace", "}\nx;\n",
             "   1:--:×    :\t}\n"
             "   2: 0:      :\tx;\n",
             "\n"},
        Case{"five_equal_lines_folded", "{\n\n\n\n\n\n}\n",
             "   1: 1:▽    :\t{\n"
             "   2: 1:      :\t|\n"
             "    :\n"
             "   6: 1:      :\t|\n"
             "   7: 1:△   1:\t}\n",
             "\n"},
        Case{"two_equal_lines_both_listed", "a;\na;\nb;\n",
             "   1: 0:      :\ta;\n"
             "   2: 0:      :\ta;\n"
             "   3: 0:      :\tb;\n",
             "\n"},
        Case{"repeats_at_the_end_of_the_file", "a;\na;\na;",
             "   1: 0:      :\ta;\n"
             "    :\n"
             "   3: 0:      :\ta;\n",
             "\n"},
        // Trailing blanks go, but a tab already written for the blanks up
        // to the last tab stop they cross stays.
        Case{"tabs_and_trailing_blanks", "x\t= 1;   \n\t\ty;\t \na  b\nabc     d\n",
             "   1: 0:      :\tx\t= 1;\n"
             "   2: 0:      :\t\t\ty;\t\n"
             "   3: 0:      :\ta  b\n"
             "   4: 0:      :\tabc\td\n",
             "\n"},
        Case{"comment_line_listed_empty", "{\n# text with { and }\n}\n",
             "   1: 1:▽    :\t{\n"
             "   2: 1:      :\t\n"
             "   3: 1:△   1:\t}\n",
             "\n"},
        // Code after a comment on its line follows the comment-end mark:
        // it is listed and counted, the mark shown as a blank (which takes
        // a bar like any blank).
        Case{"code_after_the_comment_end_mark", "t = {\n#0\xFF {0, a},\n#9\xFF {9, b}};\n#{\n",
             "   1: 1:▽    :\tt = {\n"
             "   2: 1:◇    :\t| {0, a},\n"
             "   3: 1:△   1:\t  {9, b}};\n"
             "   4: 0:      :\t\n",
             "\n"},
        Case{"unclosed_block_at_the_end", "{\n\tx;",
             "   1: 1:▽    :\t{\n"
             "   2: 1:      :\t|\tx;\n",
             OPEN_FILE_WARNING},
        Case{"long_line_listed_whole", "{\n\t" + long_text + "\n}\n",
             "   1: 1:▽    :\t{\n"
             "   2: 1:      :\t|\t" + long_text + "\n"
             "   3: 1:△   1:\t}\n",
             "\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(NestingListingDepth, LevelsBeyondNineteenKeepTheirLinesAndColumns) {
    constexpr int depth = 25;
    std::string work;
    std::string body;
    for (int level = 1; level <= depth; ++level) {
        work += "{\n";
        body += format("%4d:%2d:▽    :\t{\n", level, level);
    }
    // Indented closing braces: each inner line shows the bar of column 1.
    for (int level = depth; level >= 1; --level) {
        int line = 2 * depth + 1 - level;
        work += " }\n";
        body += format("%4d:%2d:△%4d:\t%s\n", line, level, level, level > 1 ? "|}" : " }");
    }
    Fixture f;
    EXPECT_EQ(f.list(work), HEADING + body + "\n\n\n");
}

TEST(NestingListingRun, MissingWorkFileEndsTheRunAfterTheHeading) {
    Fixture f;
    EXPECT_EQ(fatal_text_of([&] { write_nesting_listing(f.ctx, f.dir.file("NONE.TMP"), f.dir.file("T")); }),
              "\n\nワークファイルが使用できません");
    EXPECT_EQ(read_file(f.dir.file("T.NST")), HEADING);
}

TEST(NestingListingRun, UncreatableReportEndsTheRun) {
    Fixture f;
    write_file(f.dir.file("QUORIX.TMP"), "x;\n");
    EXPECT_EQ(fatal_text_of([&] { write_nesting_listing(f.ctx, f.dir.file("QUORIX.TMP"), f.dir.file("missing/T")); }),
              "\n\n出力ファイルのオープンに失敗しました");
}

// A listing whose writing fails (a full disk shows when the file is closed)
// ends the run rather than counting as written.
TEST(NestingListingRun, UnwritableReportEndsTheRun) {
    Fixture f;
    write_file(f.dir.file("QUORIX.TMP"), "x;\n");
    std::filesystem::create_symlink("/dev/full", f.dir.file("T.NST"));
    EXPECT_EQ(fatal_text_of([&] { write_nesting_listing(f.ctx, f.dir.file("QUORIX.TMP"), f.dir.file("T")); }),
              "\n\n出力ファイルのオープンに失敗しました");
}

}  // namespace
}  // namespace quorix::listings
