/*
 * Checks the report that pairs prototypes with function definitions. Sources are extracted one by
 * one into the fixture's table, then written() turns the table into QUORIX.DEF and returns its
 * text for comparison. The order of extraction matters only where a function is defined twice; the
 * rows themselves are sorted by file and line.
 */
#include "reports/definition_report.hpp"

#include "report_fixture.hpp"

namespace quorix::reports {
namespace {

const std::string HEAD = std::string(REPORT_BANNER) + "★プロトタイプ宣言と関数定義の出力\n\n" +
                         "プロトタイプの行      定義した行　関数名                      宣言の有無\n" + RULE_LINE + "\n";

struct DefinitionFixture : ReportFixture {
    DefinitionFixture() { ctx.options.output_flags = OUT_DEFINITIONS; }
    std::string written() {
        write_definition_report(ctx, table);
        return test::read_file("QUORIX.DEF");
    }
    void extract_sample() {
        extract("Z.C", "int m(void) { }\n");  // made first, sorted last
        // The sample covers f with its prototype in the same file, g without one, and h with its
        // prototype in another file.
        extract("A.C", lines(20, {{5, "int f(void);"}, {7, "int g(void) { }"}, {12, "int h(void);"}, {20, "int f(void) { }"}}));
        extract("B.C", lines(12, {{3, "int k(void) { }"}, {12, "int h(void) { }"}}));
        extract("C.C", "int k(void) { }\n");  // defined again: the entry keeps this place
    }
};

// A function without a prototype shows its definition in both columns and the mark at the end, as
// g does with A.C 7. The test for this must compare file and line: h has 12 on both sides, but in
// different files. The twice-defined k gives two equal rows, with its first place on the left and
// its second on the right.
TEST_F(DefinitionFixture, RowsInPrototypeOrder) {
    extract_sample();
    EXPECT_EQ(written(), HEAD +
                             "A.C        :   5|A.C        :  20:f                           \n"
                             "A.C        :   7|A.C        :   7:g                           宣言なし\n"
                             // A prototype in another file at the same line is a prototype.
                             "A.C        :  12|B.C        :  12:h                           \n"
                             "B.C        :   3|C.C        :   1:k                           \n"
                             "B.C        :   3|C.C        :   1:k                           \n"
                             "Z.C        :   1|Z.C        :   1:m                           宣言なし\n");
    EXPECT_EQ(console.text, "★定義関数リスト出力中...       \x1b[32D");
}

// File names are set right in 11 columns, but the 14 characters of LONGFILENAME.C are written
// whole and push the row to the right. The mark follows the name without a blank.
TEST_F(DefinitionFixture, RightAligned) {
    ctx.options.mode_flags |= MODE_RIGHT_ALIGN;
    extract_sample();
    const std::string name_with_29_characters(29, 'x');
    extract("LONGFILENAME.C", "int " + name_with_29_characters + "(void) { }\n");
    EXPECT_EQ(written(), HEAD +
                             "        A.C:   5|        A.C:  20:                           f\n"
                             "        A.C:   7|        A.C:   7:                           g宣言なし\n"
                             "        A.C:  12|        B.C:  12:                           h\n"
                             "        B.C:   3|        C.C:   1:                           k\n"
                             "        B.C:   3|        C.C:   1:                           k\n"
                             "LONGFILENAME.C:   1|LONGFILENAME.C:   1:" + name_with_29_characters + "宣言なし\n"
                             "        Z.C:   1|        Z.C:   1:                           m宣言なし\n");
}

// A prototype alone gives no row, so the text about missing functions takes the place of the
// table.
TEST_F(DefinitionFixture, OnlyPrototypes) {
    extract("A.C", "int f(void);\n");
    EXPECT_EQ(written(), HEAD + "指定のソースファイルには関数がありません\n");
}

}  // namespace
}  // namespace quorix::reports
