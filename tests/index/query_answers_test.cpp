// quorix-query's answers for each KIND on the small tree, written from the
// sources by hand: path:line: function: source line, sorted by path and
// line; the function is the enclosing one for callers and references, the
// name answered with for definitions, callees, includes and macros.
#include <nlohmann/json.hpp>

#include "index/index_fixture.hpp"

namespace quorix::test {
namespace {

// One command line after the program name, with the exact standard output due. Status 0 goes with
// answers, 1 with a valid question that finds nothing; errors, tested further down, give 2.
struct Question {
    std::vector<std::string> words;
    int status;
    std::string answers;
};

const Question QUESTIONS[] = {
    {{"definition", "helper"}, 0, "src/helper.c:4: helper: int helper(int n)\n"},
    {{"definition", "tw?ce"}, 0, "src/helper.c:9: twice: int twice(int x)\n"},
    {{"definition", "*"}, 0,
     "src/helper.c:4: helper: int helper(int n)\n"
     "src/helper.c:9: twice: int twice(int x)\n"
     "src/main.c:3: main: int main(void)\n"},
    {{"definition", "LIMIT"}, 1, ""},
    {{"callers", "helper"}, 0,
     "src/helper.c:7: helper:     return n > 0 ? helper(n - 1) : 0;\n"
     "src/main.c:6: main:     helper(counter);\n"},
    {{"callers", "main"}, 1, ""},
    {{"callees", "main"}, 0,
     "src/main.c:6: helper:     helper(counter);\n"
     "src/main.c:7: twice:     return twice(counter);\n"},
    {{"references", "counter"}, 0,
     "src/helper.c:3: <global>: extern int counter;\n"
     "src/helper.c:6: helper:     counter++;\n"
     "src/main.c:2: <global>: int counter;\n"
     "src/main.c:5: main:     counter = LIMIT;\n"
     "src/main.c:6: main:     helper(counter);\n"
     "src/main.c:7: main:     return twice(counter);\n"},
    {{"references", "x"}, 0,
     "src/helper.c:9: twice: int twice(int x)\n"
     "src/helper.c:12: twice:     x += x;\n"
     "src/helper.c:14: twice:     return x;\n"},
    {{"includers", "util.h"}, 0,
     "src/helper.c:1: <global>: #include \"../inc/util.h\"\n"
     "src/main.c:1: <global>: #include \"../inc/util.h\"\n"},
    {{"includers", "inc/util.h"}, 0,
     "src/helper.c:1: <global>: #include \"../inc/util.h\"\n"
     "src/main.c:1: <global>: #include \"../inc/util.h\"\n"},
    {{"includers", "missing.h"}, 0, "src/helper.c:2: <global>: #include \"missing.h\"\n"},
    {{"includes", "helper.c"}, 0,
     "src/helper.c:1: util.h: #include \"../inc/util.h\"\n"
     "src/helper.c:2: MISSING.H: #include \"missing.h\"\n"},
    {{"file", "*.h"}, 0, "inc/util.h:1: <global>: #ifndef UTIL_H\n"},
    {{"file", "main.c"}, 0, "src/main.c:1: <global>: #include \"../inc/util.h\"\n"},
    {{"macro", "LIMIT"}, 0, "inc/util.h:3: LIMIT: #define LIMIT 3\n"},
    {{"macro", "*_H"}, 0, "inc/util.h:2: UTIL_H: #define UTIL_H\n"},
    {{"macro", "[x]"}, 1, ""},
};

class QueryAnswers : public IndexedTree {};

TEST_F(QueryAnswers, EachKindAnswersAsWrittenByHand) {
    for (const Question& q : QUESTIONS) {
        const QueryRun r = query(q.words);
        // The messages read words[0] and words[1], so each row of the table needs at least two
        // words.
        EXPECT_EQ(r.status, q.status) << q.words[0] << " " << q.words[1] << "\n" << r.errors;
        EXPECT_EQ(r.out, q.answers) << q.words[0] << " " << q.words[1];
    }
}

TEST_F(QueryAnswers, DatabaseOptionAndJson) {
    // With the default name gone, the query without --db must fail with 2, and the later answers
    // can come only from the file named by the option.
    std::filesystem::rename("QUORIX.DB", "other.db");
    EXPECT_EQ(query({"macro", "LIMIT"}).status, 2);
    const QueryRun r = query({"--db=other.db", "--json", "callers", "helper"});
    ASSERT_EQ(r.status, 0) << r.errors;
    const nlohmann::json answers = nlohmann::json::parse(r.out);
    // Stops the test unless both callers are there, since indexing a const JSON array past its end
    // is undefined. Entry 0 is helper's call to itself in src/helper.c, so main.c is entry 1.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1]["path"], "src/main.c");
    EXPECT_EQ(answers[1]["line"], 6);
    EXPECT_EQ(answers[1]["function"], "main");
    EXPECT_EQ(answers[1]["text"], "    helper(counter);");
    // No match still prints a valid, empty array. This call also gives --db its value as a
    // separate word.
    EXPECT_EQ(query({"--db", "other.db", "--json", "callers", "nothing"}).out, "[]\n");
}

TEST(QueryErrors, UsageAndMissingDatabaseEndWithStatusTwo) {
    TempDir dir(true);
    // The new folder holds no database, so the error must name the default file that was looked
    // for.
    const QueryRun missing = query({"definition", "main"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.errors.find("QUORIX.DB"), std::string::npos) << missing.errors;
    EXPECT_EQ(query({"whatever", "main"}).status, 2);
    EXPECT_EQ(query({"definition"}).status, 2);
    EXPECT_EQ(query({"--bogus", "definition", "main"}).status, 2);
    // Help and version need no database: both succeed in the folder where the first query failed.
    const QueryRun help = query({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("quorix-query [--db=FILE] [--json] [-P PATH] KIND NAME"), std::string::npos);
    EXPECT_EQ(query({"--version"}).status, 0);
}

}  // namespace
}  // namespace quorix::test
