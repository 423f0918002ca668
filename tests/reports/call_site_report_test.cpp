/*
 * Checks the call-site report by extracting small sources into a function table, writing the
 * report from that table and comparing the whole QUORIX.USE file with the expected text. The
 * fixture's constructor selects the output, extract() adds one source after another to the shared
 * table, and written() comes last, because it reports what the table holds by then. Expected rows
 * depend on exact source lines, so moving a call in a sample changes the expected numbers too.
 */
#include "reports/call_site_report.hpp"

#include "report_fixture.hpp"

namespace quorix::reports {
namespace {

const std::string HEAD = std::string(REPORT_BANNER) + "★使用関数の呼出し行出力\n\n" +
                         "    定義した行      関数名                 呼び出し行\n" + RULE_LINE;

struct CallSiteFixture : ReportFixture {
    CallSiteFixture() { ctx.options.output_flags = OUT_CALL_SITES; }
    std::string written() {
        write_call_site_report(ctx, table);
        return test::read_file("QUORIX.USE");
    }
    // f is called on seven lines of A.C and once in B.C; g, never defined,
    // twice on one line of B.C.
    void extract_sample() {
        extract("A.C", lines(32, {{1, "void f(void) { }"},
                                  {2, "void main(void) {"},
                                  {3, " f();"},
                                  {8, " f();"},
                                  {9, " f();"},
                                  {14, " f();"},
                                  {20, " f();"},
                                  {25, " f();"},
                                  {31, " f();"},
                                  {32, "}"}}));
        extract("B.C", "void h(void) {\n g(); f(); g();\n}\n");
    }
};

TEST_F(CallSiteFixture, GroupsFileRunsAndContinuationRows) {
    extract_sample();
    EXPECT_EQ(written(), HEAD +
                             "\nA.C        :   1:f                     :A.C            3    8    9   14   20"
                             "\n\t\t\t\t\t\t      25   31"
                             "\n\t\t\t\t        B.C            2"
                             "\n?          :   0:g                     :B.C            2    2"
                             "\n\n");
    // The escape sequence moves the cursor back 32 columns, the width of the text with its
    // trailing blanks when a full-width character takes two columns, so the next progress text
    // overwrites it.
    EXPECT_EQ(console.text, "★使用関数リスト出力中...       \x1b[32D");
}

TEST_F(CallSiteFixture, RightAligned) {
    ctx.options.mode_flags |= MODE_RIGHT_ALIGN;
    extract_sample();
    EXPECT_EQ(written(), HEAD +
                             "\n        A.C:   1:                     f:        A.C    3    8    9   14   20"
                             "\n\t\t\t\t\t\t      25   31"
                             "\n\t\t\t\t                B.C    2"
                             "\n          ?:   0:                     g:        B.C    2    2"
                             "\n\n");
}

// Up to 9999 a number fills five columns with its leading blank; from 10000 on the digits alone
// take five, so the blank has to be added to them.
TEST_F(CallSiteFixture, LineNumbersOfFiveDigitsKeepABlankBeforeThem) {
    extract("A.C", lines(12351, {{1, "void f(void) { }"},
                                 {2, "void main(void) {"},
                                 {9999, " f();"},
                                 {10000, " f();"},
                                 {12345, " f();"},
                                 {12350, " f();"},
                                 {12351, "}"}}));
    // An eleven-character file name fills its column: the number still has
    // its blank.
    extract("ELEVEN_CH.C", lines(10001, {{1, "void g(void) {"}, {10001, " f(); }"}}));
    EXPECT_EQ(written(), HEAD +
                             "\nA.C        :   1:f                     :A.C         9999 10000 12345 12350"
                             "\n\t\t\t\t        ELEVEN_CH.C 10001"
                             "\n\n");
}

TEST_F(CallSiteFixture, CalleesAndFileRunsFollowTheirNamesNotTheOrderFound) {
    // zeta is met first and the files come in reverse name order; each
    // file's calls come back in line order.
    extract("Z.C", "void z(void) {\n zeta();\n alpha();\n}\n");
    extract("M.C", "void m(void) {\n alpha();\n\n alpha();\n zeta();\n}\n");
    // The zeta() call between the two alpha() calls does not split alpha's run, which reads "4 4".
    extract("A.C", "void a(void) {\n\n\n alpha(); zeta(); alpha();\n}\n");
    EXPECT_EQ(written(), HEAD +
                             "\n?          :   0:alpha                 :A.C            4    4"
                             "\n\t\t\t\t        M.C            2    4"
                             "\n\t\t\t\t        Z.C            3"
                             "\n?          :   0:zeta                  :A.C            4"
                             "\n\t\t\t\t        M.C            5"
                             "\n\t\t\t\t        Z.C            2"
                             "\n\n");
}

// The definition of f makes a record, so the message about missing functions stays away although
// no row is written.
TEST_F(CallSiteFixture, RecordsWithoutCalls) {
    extract("A.C", "void f(void) { }\n");
    EXPECT_EQ(written(), HEAD + "\n\n");
}

TEST_F(CallSiteFixture, NoRecordsAtAll) {
    extract("A.C", "int x;\n");
    EXPECT_EQ(written(), HEAD + "指定のソースファイルには関数がありません\n");
}

}  // namespace
}  // namespace quorix::reports
