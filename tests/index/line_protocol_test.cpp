// The line-oriented protocol on the small tree: each command's answer as
// the editor reads it ("cscope: N lines", then path function line text),
// the prompt before every command, r and q.
#include "index/index_fixture.hpp"
#include "query/line_protocol.hpp"

namespace quorix::test {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so a test may replace the database or change
// folder without altering another's tree.
class LineProtocol : public IndexedTree {};

TEST_F(LineProtocol, AnswersEachCommand) {
    // Eleven commands are answered before q; the 1main after it gets no answer, so the expected
    // text stops at a bare prompt. Command 9 comes twice, by exact name and by a wildcard, with
    // the same two lines due.
    const std::string input =
        "0LIMIT\n"
        "1helper\n"
        "2main\n"
        "3helper\n"
        "4x += x\n"
        "6^int [a-z]+\\(int\n"
        "7util.h\n"
        "8util.h\n"
        "9counter\n"
        "9c?unt*\n"
        "1 nosuch\n"
        "q\n"
        "1main\n";
    const QueryRun r = query({"-dl", "-f", "QUORIX.DB"}, input);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.out,
              ">> cscope: 2 lines\n"
              "inc/util.h LIMIT 3 #define LIMIT 3\n"
              "src/main.c main 5     counter = LIMIT;\n"
              ">> cscope: 1 lines\n"
              "src/helper.c helper 4 int helper(int n)\n"
              ">> cscope: 2 lines\n"
              "src/main.c helper 6     helper(counter);\n"
              "src/main.c twice 7     return twice(counter);\n"
              ">> cscope: 2 lines\n"
              "src/helper.c helper 7     return n > 0 ? helper(n - 1) : 0;\n"
              "src/main.c main 6     helper(counter);\n"
              ">> cscope: 1 lines\n"
              "src/helper.c twice 12     x += x;\n"
              ">> cscope: 4 lines\n"
              "inc/util.h <global> 4 int helper(int n);\n"
              "inc/util.h <global> 5 int twice(int n);\n"
              "src/helper.c helper 4 int helper(int n)\n"
              "src/helper.c twice 9 int twice(int x)\n"
              ">> cscope: 1 lines\n"
              "inc/util.h <global> 1 #ifndef UTIL_H\n"
              ">> cscope: 2 lines\n"
              "src/helper.c <global> 1 #include \"../inc/util.h\"\n"
              "src/main.c <global> 1 #include \"../inc/util.h\"\n"
              ">> cscope: 2 lines\n"
              "src/helper.c helper 6     counter++;\n"
              "src/main.c main 5     counter = LIMIT;\n"
              ">> cscope: 2 lines\n"
              "src/helper.c helper 6     counter++;\n"
              "src/main.c main 5     counter = LIMIT;\n"
              ">> cscope: 0 lines\n"
              ">> ");
}

TEST_F(LineProtocol, OddLinesAnswerWithNoLinesAndTheEndOfInputEnds) {
    // Seven input lines give eight prompts, the last meeting the end of input. The empty line and
    // r print nothing themselves, hence each ">> >>"; 5x, the unclosed group, z and the nameless 1
    // each report 0 lines. 1twice lacks a newline and must still be answered.
    const QueryRun r = query({"-d", "-l", "-fQUORIX.DB"}, "5x\n6(\nz\n\n1\nr\n1twice");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              ">> cscope: 0 lines\n"
              ">> cscope: 0 lines\n"
              ">> cscope: 0 lines\n"
              ">> >> cscope: 0 lines\n"
              ">> >> cscope: 1 lines\n"
              "src/helper.c twice 9 int twice(int x)\n"
              ">> ");
    EXPECT_NE(r.errors.find("quorix-query: "), std::string::npos);
}

TEST_F(LineProtocol, EachCommandReadsTheStateOfItsTime) {
    // A second run over main.c alone replaces the database while the
    // protocol holds it open.
    query::IndexReader reader("QUORIX.DB");
    EXPECT_EQ(query::answer_command(reader, "1twice"), "cscope: 1 lines\nsrc/helper.c twice 9 int twice(int x)\n");
    const RunResult r = run_program(dir(), {"--db=QUORIX.DB", "--recursive", "main.c"});
    ASSERT_EQ(r.status, 0) << r.console;
    // The same reader must not go on serving what it first saw: helper.c, which defines twice, was
    // not part of the second run, so the count drops from 1 to 0.
    EXPECT_EQ(query::answer_command(reader, "1twice"), "cscope: 0 lines\n");
    EXPECT_EQ(query::answer_command(reader, "1main"), "cscope: 1 lines\nsrc/main.c main 3 int main(void)\n");
}

// Asked from another folder, with the folder the run was made in as the
// prefix: each relative path is shown, and its line read, below it.
TEST_F(LineProtocol, PrefixPutsTheRunFolderBeforeEachPath) {
    const std::filesystem::path below = dir() / "below";
    std::filesystem::create_directory(below);
    std::filesystem::current_path(below);
    struct Case {
        std::vector<std::string> words;
        std::string path;  // as answered
    };
    // Covers separate and attached option values and an absolute folder; the trailing slash in
    // -P../ must not be doubled in the answer.
    const Case cases[] = {
        {{"-dl", "-f", "../QUORIX.DB", "-P", ".."}, "../src/helper.c"},
        {{"-dl", "-f../QUORIX.DB", "-P../"}, "../src/helper.c"},
        {{"-dl", "-f", "../QUORIX.DB", "-P", dir().string()}, dir().string() + "/src/helper.c"},
    };
    for (const Case& c : cases) {
        const QueryRun r = query(c.words, "1twice\n");
        EXPECT_EQ(r.out, ">> cscope: 1 lines\n" + c.path + " twice 9 int twice(int x)\n>> ") << c.words.back();
    }
    const QueryRun kind = query({"--db=../QUORIX.DB", "-P", "..", "definition", "helper"});
    EXPECT_EQ(kind.out, "../src/helper.c:4: helper: int helper(int n)\n");
    // Without the prefix the path is as stored and its line cannot be read here.
    EXPECT_EQ(query({"-dl", "-f", "../QUORIX.DB"}, "1twice\n").out, ">> cscope: 1 lines\nsrc/helper.c twice 9 \n>> ");
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this line and the
    // process does not stay in below.
    std::filesystem::current_path(dir());
}

TEST(LineProtocolStart, UnusableDatabaseEndsWithStatusTwo) {
    TempDir dir(true);
    write_file(dir.path() / "junk.db", "not a database at all, just some text that is long enough");
    const QueryRun r = query({"-dl", "-f", "junk.db"}, "1main\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("junk.db"), std::string::npos);
}

}  // namespace
}  // namespace quorix::test

namespace quorix::query {
namespace {

TEST(Assigns, TellsAssignmentsFromOtherUses) {
    struct Case {
        const char* text;
        bool assigns;
    };
    // The operator and the side both count: "x <<= 2;" assigns while "x <= 1" compares, and "y =
    // x;" only reads x. The name must match whole, so xy is no hit. In the last case the search
    // has to go on past the comparison to the later assignment.
    const Case cases[] = {
        {"x = 1;", true},      {"x=1;", true},         {"x += 2;", true},  {"x <<= 2;", true},
        {"++x;", true},        {"x--;", true},         {"a.x = 3;", true}, {"x == 1", false},
        {"x <= 1", false},     {"x != 1", false},      {"xy = 1;", false}, {"f(x);", false},
        {"y = x;", false},     {"if (x >= 2) x = 0;", true},
    };
    for (const Case& c : cases) EXPECT_EQ(assigns(c.text, "x"), c.assigns) << c.text;
}

}  // namespace
}  // namespace quorix::query
