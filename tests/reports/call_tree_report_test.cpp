/*
 * Checks the call tree report, which prints the calls below each root function, with the place of
 * the call on the left and the place of the callee's definition in angle brackets. Tests extract
 * sources into the table, and written() then writes the tree and returns its text. Between them
 * they cover what ends a branch: recursion, a function shown before, the depth limit and a name
 * without a definition. The last test builds its expected text by a loop, as the trees are too
 * large to spell out.
 */
#include "reports/call_tree_report.hpp"

#include "common/format.hpp"
#include "report_fixture.hpp"

namespace quorix::reports {
namespace {

const std::string HEAD = std::string(REPORT_BANNER) + "★関数コールのツリー構成出力\n" + RULE_LINE;

struct CallTreeFixture : ReportFixture {
    CallTreeFixture() { ctx.options.output_flags = OUT_CALL_TREE; }
    std::string written() {
        write_call_tree(ctx, table);
        return test::read_file("QUORIX.TRE");
    }
    // a calls b and c; b calls c; c calls nothing.
    void extract_repeat_sample() {
        extract("A.C", lines(8, {{1, "void a(void) {"},
                                 {2, "    b();"},
                                 {3, "    c();"},
                                 {4, "}"},
                                 {5, "void b(void) {"},
                                 {6, "    c();"},
                                 {7, "}"},
                                 {8, "void c(void) { }"}}));
    }
};

// The two-byte marks draw the branches: \x86\xBE stands before a call with others after it,
// \x86\xB6 before the last one. run calls itself, so its second appearance on the same path gets
// the recursion mark and is not expanded, which is what ends the walk.
TEST_F(CallTreeFixture, BranchesRecursionAndConsoleProgress) {
    extract("MAIN.C", lines(43, {{10, "int main(void) {"},
                                 {12, "    init();"},
                                 {13, "    run();"},
                                 {14, "}"},
                                 {30, "void init(void) {"},
                                 {31, "}"},
                                 {40, "void run(void) {"},
                                 {42, "    run();"},
                                 {43, "}"}}));
    EXPECT_EQ(written(), HEAD +
                             "\n《関数：main》\n"
                             "     MAIN.C:  10:main  <MAIN.C:10>\n"
                             "     MAIN.C:  12:　\x86\xBEinit  <MAIN.C:30>\n"
                             "     MAIN.C:  13:　\x86\xB6run  <MAIN.C:40>\n"
                             "     MAIN.C:  42:　　　\x86\xB6run  <リカーシブ>\n"
                             "\n《関数：init》\n"
                             "     MAIN.C:  30:init  <MAIN.C:30>\n"
                             "\n《関数：run》\n"
                             "     MAIN.C:  40:run  <MAIN.C:40>\n"
                             "     MAIN.C:  42:　\x86\xB6run  <リカーシブ>\n");
    // A root name fills a field of 14 columns, and the cursor goes back by 14 so that the next
    // name overwrites it. At the end the field is blanked and the cursor goes back 36 columns, 14
    // for the field and 22 for the message before it.
    EXPECT_EQ(console.text, std::string("★関数ツリー作成中... ") +
                                "  main        \x1b[14D"
                                "  init        \x1b[14D"
                                "  run         \x1b[14D"
                                "              \x1b[36D");
}

// Within the tree of a, c is first shown below b, so the later direct call gets only a mark that
// points upwards. This memory lasts for one root: in the tree of b, c has its place of definition
// again. \x86\xA4 carries the line of a past the calls of b.
TEST_F(CallTreeFixture, SubtreeShownOncePerRoot) {
    extract_repeat_sample();
    // The literals are split after \xB6 and \xBE where a name starts with a hex digit: a hex
    // escape takes in all the hex digits behind it, so "\xB6c" would be a different escape. A name
    // such as run needs no split.
    EXPECT_EQ(written(), HEAD +
                             "\n《関数：a》\n"
                             "        A.C:   1:a  <A.C:1>\n"
                             "        A.C:   2:　\x86\xBE" "b  <A.C:5>\n"
                             "        A.C:   6:　\x86\xA4　\x86\xB6" "c  <A.C:8>\n"
                             "        A.C:   3:　\x86\xB6" "c  <↑参照>\n"
                             "\n《関数：b》\n"
                             "        A.C:   5:b  <A.C:5>\n"
                             "        A.C:   6:　\x86\xB6" "c  <A.C:8>\n"
                             "\n《関数：c》\n"
                             "        A.C:   8:c  <A.C:8>\n");
}

// Direct calls are still listed at a depth of 1, but without a place of definition, and b's own
// call of c does not appear below a.
TEST_F(CallTreeFixture, DepthLimitOfOneExpandsNothing) {
    ctx.options.tree_depth = 1;
    extract_repeat_sample();
    EXPECT_EQ(written(), HEAD +
                             "\n《関数：a》\n"
                             "        A.C:   1:a  <A.C:1>\n"
                             "        A.C:   2:　\x86\xBE" "b\n"
                             "        A.C:   3:　\x86\xB6" "c\n"
                             "\n《関数：b》\n"
                             "        A.C:   5:b  <A.C:5>\n"
                             "        A.C:   6:　\x86\xB6" "c\n"
                             "\n《関数：c》\n"
                             "        A.C:   8:c  <A.C:8>\n");
}

// The list decides which roots are printed and in what order. c is defined but not listed and gets
// no tree, b is listed twice and printed twice, and an unknown name gives a message without ending
// the report. The comment line above b is shown next to its name, and puts has no angle brackets
// because it has no definition.
TEST_F(CallTreeFixture, ListedRootsInListOrderWithTheirComments) {
    ctx.options.mode_flags |= MODE_FUNCTION_LIST | MODE_COMMENTS;
    ctx.function_list = {"b", "nothere", "b"};
    extract("A.C", "#the b function\nvoid b(void) { puts(); }\nvoid c(void) { }\n");
    const std::string b_tree =
        "\n《関数：b》\n"
        "        A.C:   2:b the b function <A.C:2>\n"
        "        A.C:   2:　\x86\xB6puts\n";
    EXPECT_EQ(written(), HEAD + b_tree +
                             "\n《関数：nothere》\n    指定の関数は未定義／見つかりませんでした\n" + b_tree);
}

TEST_F(CallTreeFixture, CallsOfANameDefinedTwiceExpandItsFirstDefinition) {
    extract("A.C", "void f(void) {\n    g();\n}\n");
    extract("B.C", "\nvoid f(void) { }\nvoid h(void) { f(); }\n");
    EXPECT_EQ(written(), HEAD +
                             "\n《関数：f》\n"
                             "        A.C:   1:f  <B.C:2>\n"
                             "        A.C:   2:　\x86\xB6g\n"
                             "\n《関数：f》\n"
                             "        B.C:   2:f  <B.C:2>\n"
                             "\n《関数：h》\n"
                             "        B.C:   3:h  <B.C:3>\n"
                             "        B.C:   3:　\x86\xB6" "f  <B.C:2>\n"
                             "        A.C:   2:　　　\x86\xB6g\n");
}

// A prototype alone makes no root, so a message takes the place of the trees.
TEST_F(CallTreeFixture, NoDefinitions) {
    extract("A.C", "int f(void);\n");
    EXPECT_EQ(written(), HEAD + "\n指定のソースファイルには関数がありません\n");
}

TEST_F(CallTreeFixture, DeepCycleBackToTheRoot) {
    // f0 calls f1, ..., f39 calls f0: every root's chain is 40 calls deep
    // and ends on the recursion mark; the prefix outgrows any fixed line.
    constexpr int N = 40;
    std::string text;
    // The remainder closes the ring, as f39 calls f0. Function number i stands on line i + 1, so
    // the expected line numbers can be computed from the index.
    for (int i = 0; i < N; ++i) text += format("void f%d(void) { f%d(); }\n", i, (i + 1) % N);
    extract("A.C", text);

    std::string expected = HEAD;
    for (int root = 0; root < N; ++root) {
        expected += format("\n《関数：f%d》\n        A.C:%4d:f%d  <A.C:%d>\n", root, root + 1, root, root + 1);
        std::string prefix = ":";
        for (int depth = 1; depth <= N; ++depth) {
            // One step down the tree is one step round the ring. For root 38 at depth 3 the caller
            // is 40 % 40 = 0 and the callee 41 % 40 = 1, so the line shows f0 calling f1.
            const int caller = (root + depth - 1) % N, callee = (root + depth) % N;
            expected += format("        A.C:%4d%s　\x86\xB6" "f%d", caller + 1, prefix.c_str(), callee);
            // At depth 40 the callee is the root again, so the recursion mark replaces the place
            // of definition.
            expected += depth == N ? std::string("  <リカーシブ>\n") : format("  <A.C:%d>\n", callee + 1);
            // Each function makes a single call, which is also its last, so a level adds two wide
            // blanks and no connecting line. The deepest call has 39 of these pairs before it.
            prefix += "　　";
        }
    }
    EXPECT_EQ(written(), expected);
}

}  // namespace
}  // namespace quorix::reports
