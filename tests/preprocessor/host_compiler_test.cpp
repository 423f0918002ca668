// --modern where the classic rules and the host compiler part: comments
// that do not nest, the folders an include is looked for in, division by
// zero and the comma operator in #if.  Each row is a source A.C (with the
// headers it needs) whose lines that reach the work file carry marker
// words (yes_1, no_1 ...); the row names by hand the markers kept and the
// check report's lines.  Where gcc is installed the row is also run
// through gcc -E -P: gcc must keep the same markers and report what the
// row names of its diagnostics (nothing, when the row names nothing).
// A missing header ends gcc's run, so such a row has it on its last line.
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

struct HostCase {
    std::string name;
    std::string source;
    std::vector<std::pair<std::string, std::string>> headers = {};
    std::string kept = "";      // the markers kept, in order, each followed by a blank
    std::string messages = "";  // the check report's lines
    std::string gcc_says = "";  // what gcc's diagnostics hold; empty: no error
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

// The marker words of a text, in order: yes_ or no_ and digits.
std::string markers(const std::string& text) {
    std::string found;
    for (size_t at = 0; at < text.size(); ++at) {
        const size_t digits = text.compare(at, 4, "yes_") == 0 ? at + 4 : text.compare(at, 3, "no_") == 0 ? at + 3 : 0;
        if (digits == 0) continue;
        size_t end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == digits) continue;
        found += text.substr(at, end - at) + " ";
        at = end;
    }
    return found;
}

bool has_gcc() { return std::system("gcc --version > /dev/null 2>&1") == 0; }

class HostCompilerTest : public PreprocessorTest, public ::testing::WithParamInterface<HostCase> {
protected:
    HostCompilerTest() { ctx.extended.modern = true; }
};

TEST_P(HostCompilerTest, KeepsAndReportsWhatTheRowSays) {
    const HostCase& c = GetParam();
    for (const auto& [path, text] : c.headers) file(path, text);
    EXPECT_EQ(markers(run(c.source)), c.kept);
    EXPECT_EQ(messages(), c.messages);
    if (!has_gcc()) GTEST_SKIP() << "gcc is not installed: the row is not compared with it";
    std::system("gcc -E -P -x c A.C > GCC.OUT 2> GCC.ERR");
    EXPECT_EQ(markers(read_file(dir.path() / "GCC.OUT")), c.kept) << "gcc keeps other lines";
    const std::string said = read_file(dir.path() / "GCC.ERR");
    if (c.gcc_says.empty())
        EXPECT_EQ(said.find("error"), std::string::npos) << said;
    else
        EXPECT_NE(said.find(c.gcc_says), std::string::npos) << said;
}

const std::string DIVISION_BY_ZERO = "#if または #elif 中にゼロ除算があります\n";
const std::string GCC_DIVISION_BY_ZERO = "division by zero in #if";

// A row of one #if: yes_1 is kept when the expression is true, no_1
// otherwise; a division by zero is reported on line 1 count times.
HostCase if_row(const std::string& expression, bool taken, int count = 0) {
    HostCase c{expression, "#if " + expression + "\nyes_1\n#else\nno_1\n#endif\n"};
    c.kept = taken ? "yes_1 " : "no_1 ";
    for (int i = 0; i < count; ++i) c.messages += "A.C 1: " + DIVISION_BY_ZERO;
    if (count > 0) c.gcc_says = GCC_DIVISION_BY_ZERO;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Comments, HostCompilerTest,
    ::testing::Values(
        // A second opener inside a comment opens nothing: the first closer
        // ends it, in column 1, indented, in a skipped group and in a header.
        HostCase{"column_one", "/*/* text */\nyes_1\n/* a /* b */ yes_2\n", {}, "yes_1 yes_2 "},
        HostCase{"indented", "  /*/* text */ yes_1\n  x /* a /* b */ yes_2 /* c */\n", {}, "yes_1 yes_2 "},
        HostCase{"skipped_group", "#if 0\n  /* /* */\n#else\nyes_1\n#endif\n", {}, "yes_1 "},
        HostCase{"in_a_header", "#include \"H.H\"\n#ifdef FROM_H\nyes_1\n#endif\n",
                 {{"H.H", "/*/* a header's comment */\n#define FROM_H 1\n"}}, "yes_1 "}));

INSTANTIATE_TEST_SUITE_P(
    Includes, HostCompilerTest,
    ::testing::Values(
        // A name in brackets is not looked for in the current folder.
        // (gcc, once it has found a name in quotes, finds it in brackets too:
        // the test and the include are rows of their own.)
        HostCase{"bracketed_not_in_current_folder", "yes_1\n#include <B.H>\n", {{"B.H", ""}}, "yes_1 ",
                 "A.C 2: ファイル B.H がオープンできません\n", "B.H: No such file or directory"},
        HostCase{"bracketed_test_not_in_current_folder",
                 "#if __has_include(<B.H>)\nno_1\n#endif\n#if __has_include(\"B.H\")\nyes_1\n#endif\n",
                 {{"B.H", ""}}, "yes_1 "},
        // A quoted name, once the includer's folder and the search fail, is
        // not looked for there either.
        HostCase{"quoted_not_in_current_folder", "yes_1\n#include \"sub/H.H\"\n",
                 {{"sub/H.H", "#include \"I.H\"\n"}, {"I.H", ""}}, "yes_1 ",
                 "sub/H.H 1: ファイル I.H がオープンできません\n", "I.H: No such file or directory"},
        // #line names another file: a quoted include still looks first in
        // the folder its file was opened in.
        HostCase{"line_in_a_header_keeps_its_folder",
                 "#include \"sub/H.H\"\n#ifdef IN_SUB\nyes_1\n#endif\n#ifdef ELSEWHERE\nno_1\n#endif\n",
                 {{"sub/H.H", "#line 1 \"other/X.H\"\n#include \"I.H\"\n"},
                  {"sub/I.H", "#define IN_SUB 1\n"},
                  {"other/I.H", "#define ELSEWHERE 1\n"},
                  {"I.H", "#define ELSEWHERE 1\n"}},
                 "yes_1 "},
        HostCase{"line_in_the_main_source_keeps_its_folder",
                 "#line 10 \"sub/A.C\"\n#include \"J.H\"\n#ifdef HERE\nyes_1\n#endif\n",
                 {{"J.H", "#define HERE 1\n"}, {"sub/J.H", "#define IN_SUB 1\n"}}, "yes_1 "}));

INSTANTIATE_TEST_SUITE_P(
    DivisionByZero, HostCompilerTest,
    ::testing::Values(
        // Reported, and the left operand is the value (its magnitude when
        // both are signed), so the evaluation goes on.
        if_row("1 / 0", true, 1), if_row("2 / 0 == 2", true, 1), if_row("-4 / 0 == 4", true, 1),
        if_row("5 % 0 == 5", true, 1), if_row("!(1000 % 0)", false, 1), if_row("(1u / 0) - 2 < 0", false, 1),
        if_row("(1 / 0u) - 2 < 0", true, 1), if_row("(1 / 0) + (2 % 0) == 3", true, 2),
        // Not in an operand that is not evaluated.
        if_row("0 && 1 / 0", false), if_row("1 || 1 % 0", true), if_row("0 ? 1 / 0 : 2", true),
        if_row("1 ? 2 : 1 / 0", true), if_row("0 && 1 / 0 || 1", true),
        // In an #elif that is evaluated, on its own line.
        HostCase{"elif", "#if 0\nno_1\n#elif 1 / 0\nyes_1\n#endif\n", {}, "yes_1 ", "A.C 3: " + DIVISION_BY_ZERO,
                 GCC_DIVISION_BY_ZERO}));

INSTANTIATE_TEST_SUITE_P(
    Comma, HostCompilerTest,
    ::testing::Values(
        // The value of the last operand; the lowest of all operators.
        if_row("1, 0", false), if_row("0, 1", true), if_row("(1, 0)", false), if_row("1 + (2, 3) == 4", true),
        if_row("1 ? 2, 0 : 4", false), if_row("1 ? 2 : 3, 0", false), if_row("0 && (1, 2)", false),
        if_row("(0u, -1) < 0", true)));

}  // namespace
}  // namespace quorix::test
