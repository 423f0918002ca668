/*
 * Checks the per-function cross-reference, which reads a work file and writes one block of names
 * and line numbers for each function body it meets. report() writes the given text to QUORIX.TMP,
 * runs the report with the base name "A" and returns A.XRF. Unlike the run-wide report, it goes
 * straight from work file to output without a tree to fill first. A name followed by a parenthesis
 * is kept apart from the same name without one.
 */
#include "reports/function_cross_reference.hpp"

#include <gtest/gtest.h>

#include <string>

#include "analysis/scanner.hpp"
#include "analysis/xref_collection.hpp"
#include "analysis/xref_tree.hpp"
#include "common/messages.hpp"
#include "reports/cross_reference_report.hpp"
#include "support/test_support.hpp"

namespace quorix::reports {
namespace {

// Ends with the rule line and no blank line, because each function's block brings its own leading
// line feed; the text for no functions needs one added.
const std::string HEADING = std::string(REPORT_BANNER) + MessageTable[MSG_TITLE_FUNCTION_XREF] + RULE_LINE;

struct FunctionCrossReference : ::testing::Test {
    test::TempDir dir;
    test::CaptureConsole console;
    RunContext ctx{console};
    analysis::Scanner scanner{ctx};
    const std::string file_name = "A.C";

    FunctionCrossReference() {
        // These words are left out of the blocks. size_t and long are not added, so the expected
        // rows list them like other names.
        for (const char* word : {"int", "return", "char", "void", "if"}) ctx.keywords.add(word);
    }

    std::string work_path() const { return dir.file("QUORIX.TMP"); }

    // May be called several times in one test: the work file and the report are both written
    // afresh, so a result holds nothing of the call before.
    std::string report(std::string_view work) {
        test::write_file(work_path(), work);
        write_function_cross_reference(ctx, scanner, work_path(), dir.file("A"));
        return test::read_file(dir.file("A.XRF"));
    }
};

TEST_F(FunctionCrossReference, CallsParametersAndNamesWithAndWithoutParentheses) {
    EXPECT_EQ(report("#counts the words\n"
                     "int count(char *s, size_t n)\n"
                     "{\n"
                     "    int total = 0;\n"
                     "    printf(s);\n"
                     "    total = count (s, n) + count;\n"
                     "# total words\n"
                     "    printf(s); return total;\n"
                     "}\n"),
              HEADING +
                  "\n《関数:count》   [行:   2]\n"
                  "count                            :     6\n"
                  "count()                          :     6\n"
                  "n                                :     2    6\n"
                  "printf()                         :     5    8\n"
                  "s                                :     2    5    6    8\n"
                  "size_t                           :     2\n"
                  "total                            :     4    6    8\n");
}

TEST_F(FunctionCrossReference, PrototypesWriteNothingAndTheHeaderShowsTheNamesLine) {
    EXPECT_EQ(report("int f(int);\n"
                     "long\n"
                     "g(a, b)\n"
                     "long a; char *b;\n"
                     "\n"
                     "{\n"
                     "  return f(a) + 10L + 0x1F + x2;\n"
                     "}\n"
                     "int h(void), k(void);\n"),
              HEADING +
                  "\n《関数:g》   [行:   3]\n"
                  "a                                :     3    4    7\n"
                  "b                                :     3    4\n"
                  "f()                              :     7\n"
                  "long                             :     4\n"
                  "x2                               :     7\n");
}

TEST_F(FunctionCrossReference, EighthReferenceEndsTheRow) {
    std::string body;
    for (int line = 2; line <= 10; ++line) body += "  k;\n";
    EXPECT_EQ(report("f(void) {\n" + body + "}\n" + "g() { k; }\n"),
              HEADING +
                  "\n《関数:f》   [行:   1]\n"
                  "k                                :     2    3    4    5    6    7    8    9\n"
                  "\t\t\t\t      10\n"
                  "\n《関数:g》   [行:  12]\n"
                  "k                                :    12\n");
}

TEST_F(FunctionCrossReference, RightAlignedNames) {
    ctx.options.mode_flags |= MODE_RIGHT_ALIGN;
    EXPECT_EQ(report("f(x) { return x; }\n"), HEADING +
                                                  "\n《関数:f》   [行:   1]\n"
                                                  "                               x :     1\n");
}

// Empty text, declarations, a prototype and a '#' line each leave the report with its heading and
// the closing text.
TEST_F(FunctionCrossReference, FilesWithoutFunctions) {
    for (const char* work : {"", "int x;\nlong y = 1;\n", "int f(void);\n", "#only a comment\n"})
        EXPECT_EQ(report(work), HEADING + "\n" + NO_FUNCTIONS_TEXT) << work;
}

// A function's block begins once its parameter group is closed, so "f(a)" with a declaration after
// it is reported even without a body. With the group still open there is no function yet. The last
// name before the end of input counts as well: b in the second case has no character after it.
TEST_F(FunctionCrossReference, FileEndingInsideAFunction) {
    EXPECT_EQ(report("f(a)\nlong a;"), HEADING +
                                           "\n《関数:f》   [行:   1]\n"
                                           "a                                :     1    2\n"
                                           "long                             :     2\n")
        << "before the opening brace";
    EXPECT_EQ(report("f(a) { a = b"), HEADING +
                                          "\n《関数:f》   [行:   1]\n"
                                          "a                                :     1\n"
                                          "b                                :     1\n")
        << "inside the body";
    EXPECT_EQ(report("f(a, b"), HEADING + "\n" + NO_FUNCTIONS_TEXT) << "inside the parameter group";
}

TEST_F(FunctionCrossReference, Failures) {
    // No work file has been written at this point, yet the fatal text is the one for the output:
    // the report is opened before the work file is read. The second case gives a usable output
    // name, so there the missing work file is what fails.
    EXPECT_EQ(test::fatal_text_of([&] {
                  write_function_cross_reference(ctx, scanner, work_path(), dir.file("none/A"));
              }),
              MessageTable[MSG_OUTPUT_OPEN]);
    EXPECT_EQ(test::fatal_text_of([&] {
                  write_function_cross_reference(ctx, scanner, dir.file("none/QUORIX.TMP"), dir.file("A"));
              }),
              MessageTable[MSG_WORK_FILE]);
}

// With -x and -X a source named like the run-wide report has a per-function
// report of the same name; the run-wide report, written last, replaces it.
TEST_F(FunctionCrossReference, RunWideReportReplacesTheSameNamedOne) {
    ctx.options.output_flags = OUT_XREF | OUT_FUNCTION_XREF;
    ctx.options.combined_name = dir.file("QUORIX");
    const std::string source = "QUORIX.C";
    test::write_file(work_path(), "int main(void)\n{\n  puts(name);\n}\n");
    // The base name "QUORIX" instead of "A" makes this report's path the same as that of the
    // run-wide one, combined_name with ".XRF".
    write_function_cross_reference(ctx, scanner, work_path(), dir.file("QUORIX"));
    EXPECT_EQ(test::read_file(dir.file("QUORIX.XRF")), HEADING +
                                                            "\n《関数:main》   [行:   1]\n"
                                                            "name                             :     3\n"
                                                            "puts()                           :     3\n");

    analysis::XrefTree tree;
    analysis::collect_cross_references(ctx, scanner, tree, source, work_path());
    write_cross_reference_report(ctx, tree);
    EXPECT_EQ(test::read_file(dir.file("QUORIX.XRF")),
              std::string(REPORT_BANNER) + MessageTable[MSG_TITLE_XREF] + RULE_LINE + "\n" +
                  "QUORIX.C    : main                             :     1\n"
                  "QUORIX.C    : name                             :     3\n"
                  "QUORIX.C    : puts                             :     3\n");
}

// --modern: the report names the function the definitions report names,
// also where a macro with an expression stands between the parameter list
// and the body (the report's own reading of the names must not hide the
// group's words from the walk).
TEST_F(FunctionCrossReference, ModernNamesTheFunctionBeforeATrailingMacro) {
    ctx.extended.modern = true;
    EXPECT_EQ(report("static void trap(void)\n"
                     "\t__releases(&cur->lock)\n"
                     "{\n"
                     "\tput(cur);\n"
                     "}\n"),
              HEADING +
                  "\n《関数:trap》   [行:   1]\n"
                  "__releases()                     :     2\n"
                  "cur                              :     2    4\n"
                  "lock                             :     2\n"
                  "put()                            :     4\n");
}

}  // namespace
}  // namespace quorix::reports
