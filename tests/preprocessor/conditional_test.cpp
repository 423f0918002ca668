// Conditional compilation: which lines reach the work file, the line feed
// every skipped line keeps, the messages of the six directives, and a
// comparison with the host C compiler's preprocessor on random nests.
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

using ConditionalTest = PreprocessorTest;

TEST_F(ConditionalTest, ElseGroup) {
    EXPECT_EQ(run("#if 0\na\n#else\nb\n#endif\n"), "\n\n\nb\n\n");
    EXPECT_EQ(messages(), "");
}

// Once a group has been taken, later #elif and #else groups are skipped even when their condition
// is true.
TEST_F(ConditionalTest, OnlyTheFirstTrueElif) {
    EXPECT_EQ(run("#if 0\na\n#elif 1\nb\n#elif 1\nc\n#else\nd\n#endif\n"), "\n\n\nb\n\n\n\n\n\n");
}

// "1 +" would be reported if it were evaluated, so the empty message list shows that it is not.
TEST_F(ConditionalTest, ElifAfterTakenGroupIsNotEvaluated) {
    EXPECT_EQ(run("#if 1\na\n#elif 1 +\nb\n#endif\n"), "\na\n\n\n\n");
    EXPECT_EQ(messages(), "");
}

TEST_F(ConditionalTest, ErroneousConditionSkipsTheGroup) {
    EXPECT_EQ(run("#if 1 +\na\n#elif 2\nb\n#endif\n"), "\n\n\nb\n\n");
    EXPECT_EQ(messages(), "A.C 1: #if または #elif の式が行の終わりで途切れています\n");
}

// The end of the line is no token a message can show: each message is one
// line of the report, numbered with the line of its directive, also where
// the expression is an expansion to nothing, in both modes.
TEST_F(ConditionalTest, AnExpressionCutShortIsOneMessageOnItsOwnLine) {
    const std::string source = "#define F()\n#if F()\n#endif\n#if 1 + /* a\n comment */\nx\n#elif (2\n#endif\n";
    const std::string expected = "A.C 2: #if または #elif の式が行の終わりで途切れています\n"
                                 "A.C 5: #if または #elif の式が行の終わりで途切れています\n"
                                 "A.C 7: #if または #elif の式が行の終わりで途切れています\n";
    for (const bool modern : {false, true}) {
        ctx.extended.modern = modern;
        EXPECT_EQ(run(source), "\n\n\n\n\n\n\n\n");
        EXPECT_EQ(messages(), expected) << (modern ? "--modern" : "classic");
    }
}

TEST_F(ConditionalTest, DirectivesInCommentsAndLiteralsAreNotSeen) {
    EXPECT_EQ(run("#if 0\n/* #endif */\n\"#endif\"\n  /* c */ #endif\nafter\n"), "\n##endif\n\n\nafter\n");
}

TEST_F(ConditionalTest, SkippedGroupDefinesAndIncludesNothing) {
    EXPECT_EQ(run("#if 0\n#define X 1\n#include \"NOTHERE.H\"\n#if 1\n#else\n#endif\n#endif\n#ifdef X\nyes\n#endif\n"),
              "\n\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(messages(), "");
    EXPECT_TRUE(pp().include_list().empty());
}

// Only the text after the name of a taken #ifdef is passed on. Text after a skipped #ifndef, an
// #else or an #endif is dropped.
TEST_F(ConditionalTest, TextAfterTakenIfdefIsKept) {
    EXPECT_EQ(run("#define X\n#ifdef X int a;\n#endif x\n#ifndef X junk\nno\n#else junk\nyes\n#endif junk\n"),
              "\n int a;\n\n\n\n\nyes\n\n");
}

TEST_F(ConditionalTest, IfdefWithoutName) {
    EXPECT_EQ(run("#ifdef\nx\n#endif\n#ifndef 3 y\n#endif\n"), "\nx\n\n y\n\n");
    EXPECT_EQ(messages(), "A.C 2: #ifdef に名前がありません\nA.C 4: #ifdef に名前がありません\n");
}

TEST_F(ConditionalTest, StrayElseAndEndif) {
    EXPECT_EQ(run("#else\na\n#endif\nb\n#endif\n#elif 1\nc\n#endif\n"), "\n\n\nb\n\n\n\n\n");
    EXPECT_EQ(messages(), "A.C 1: #if がありません\nA.C 5: #if がありません\nA.C 6: #if がありません\n");
}

TEST_F(ConditionalTest, TwentyLevelsAndNoMore) {
    std::string source;
    for (int i = 0; i < 21; ++i) source += "#if 1\n";
    for (int i = 0; i < 21; ++i) source += "#endif\n";
    run(source);
    EXPECT_EQ(messages(), "A.C 21: #if/#ifdef のネストが深すぎます\nA.C 42: #if がありません\n");
}

TEST_F(ConditionalTest, OpenGroupsAtTheEnd) {
    EXPECT_EQ(run("#if 1\n#ifdef Y\n#else\nz\n"), "\n\n\nz\n");
    EXPECT_EQ(messages(), "A.C 2: #endif がありません\n");
}

// Reaching the end while skipping is fatal. After a complete line the message names the line that
// opened the group; inside an unfinished line it names the line where the file breaks off.
TEST_F(ConditionalTest, EndOfInputWhileSkipping) {
    EXPECT_EQ(run_fatal("x\n#ifdef Y\na\n"), MessageTable[MSG_PREPROCESS_ERROR]);
    EXPECT_EQ(messages(), "A.C 2: #endif がありません\n");
    EXPECT_EQ(run_fatal("#if 0\nabc"), MessageTable[MSG_PREPROCESS_ERROR]);
    EXPECT_EQ(messages(), "A.C 2: 期待しないファイルの終り\n");
}

// An open group outlives the header that started it. The three line feeds come from the three
// source lines; the header's own line adds none.
TEST_F(ConditionalTest, GroupOpenedInAHeaderClosedInTheSource) {
    file("B.H", "#ifdef NOPE\n");
    EXPECT_EQ(run("#include \"B.H\"\nhidden\n#endif\nshown\n"), "\n\n\nshown\n");
    EXPECT_EQ(messages(), "");
}

// A skipped comment at the start of a line leaves its text behind a '#'; an indented one leaves
// only the line feed.
TEST_F(ConditionalTest, CommentTextOfSkippedLines) {
    EXPECT_EQ(run("#if 0\n/* skipped note */\n  // indented\n#endif\n"), "\n#skipped note\n\n\n");
}

// Random nests of #if, #ifdef, #ifndef, #elif and #else with #define and
// #undef, compared with the host C compiler's preprocessor.  Expressions
// stay where the two agree: small integers, no division, no shifts, no
// overflow.
class RandomNest {
public:
    // With the same compiler and library a seed gives the same nest again, so the seed printed by
    // a failure is enough to repeat it.
    explicit RandomNest(unsigned seed) : rng_(seed) {}

    // Groups of up to five levels with definitions and marker lines
    // between them; every marker is a name of its own.
    std::string source() {
        out_.clear();
        for (int i = 0; i < 8; ++i) {
            lines(0);
            group(1);
        }
        return out_;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // With only four names, definitions, #undef lines and tests often meet on the same macro.
    std::string name() { return "M" + std::to_string(pick(4)); }

    std::string expression(int depth) {
        // The depth limit ends the recursion; below it a third of the calls stop early as well.
        if (depth >= 3 || pick(3) == 0) {
            switch (pick(5)) {
                case 0: return std::to_string(pick(10));
                case 1: return name();
                case 2: return "defined " + name();
                case 3: return "defined(" + name() + ")";
                default: return "-" + std::to_string(pick(5));
            }
        }
        // Three levels of binary operators join at most 8 operands, and 9 to the 8th is 43046721,
        // well below 2 to the 31st.
        static const char* binary[] = {"+", "-", "*", "<", ">", "<=", ">=", "==", "!=", "&", "|", "^", "&&", "||"};
        switch (pick(6)) {
            case 0: return "!" + expression(depth + 1);
            case 1: return "(" + expression(depth + 1) + ")";
            case 2: return expression(depth + 1) + " ? " + expression(depth + 1) + " : " + expression(depth + 1);
            // Operands get no brackets, so the precedence of the operators is compared too. The
            // blanks keep "1 - -3" from turning into "1 --3".
            default: return expression(depth + 1) + " " + binary[pick(14)] + " " + expression(depth + 1);
        }
    }

    void lines(int depth) {
        int n = pick(4);
        for (int i = 0; i < n; ++i) {
            switch (pick(6)) {
                case 0: out_ += "#define " + name() + " " + std::to_string(pick(5)) + "\n"; break;
                case 1: out_ += "#undef " + name() + "\n"; break;
                case 2:
                    // group(4) calls lines(4), which writes a marker instead of another group, so
                    // nests are at most four deep and stay clear of the limit of 20 levels.
                    if (depth < 4) {
                        group(depth + 1);
                        break;
                    }
                    [[fallthrough]];
                default: out_ += "line_" + std::to_string(++marker_) + "\n";
            }
        }
    }

    void group(int depth) {
        switch (pick(3)) {
            case 0: out_ += "#if " + expression(0) + "\n"; break;
            case 1: out_ += "#ifdef " + name() + "\n"; break;
            default: out_ += "#ifndef " + name() + "\n"; break;
        }
        lines(depth);
        // pick() runs once, before the loop, and gives zero to two #elif groups.
        for (int k = pick(3); k > 0; --k) {
            out_ += "#elif " + expression(0) + "\n";
            lines(depth);
        }
        if (pick(2)) {
            out_ += "#else\n";
            lines(depth);
        }
        out_ += "#endif\n";
    }

    std::mt19937 rng_;
    std::string out_;
    // Not reset by source(), so markers stay unique over repeated calls.
    int marker_ = 0;
};

// Only the set of surviving markers is compared, since the two outputs differ in blank lines and
// spacing.
std::set<std::string> markers(const std::string& text) {
    std::set<std::string> found;
    for (size_t at = text.find("line_"); at != std::string::npos; at = text.find("line_", at + 1)) {
        // 5 is the length of "line_"; the digits that follow belong to the name, so line_1 and
        // line_12 stay apart.
        size_t end = at + 5;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        found.insert(text.substr(at, end - at));
    }
    return found;
}

TEST_F(ConditionalTest, AgreesWithTheHostPreprocessor) {
    if (std::system("cc --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no host C compiler";
    for (unsigned seed = 1; seed <= 60; ++seed) {
        RandomNest nest(seed);
        std::string source = nest.source();
        write_file(dir.path() / "R.C", source);
        // The relative names need the test folder as the current folder. Warnings about redefined
        // macros are thrown away, but a failing exit status stops the test.
        ASSERT_EQ(std::system("cc -E -P -x c R.C > R.OUT 2> /dev/null"), 0) << source;
        std::string work = run(source);
        EXPECT_EQ(markers(work), markers(read_file(dir.path() / "R.OUT"))) << "seed " << seed << "\n" << source;
        // Redefinitions warn; no expression is erroneous.
        EXPECT_EQ(messages().find("#if または #elif"), std::string::npos) << source;
    }
}

}  // namespace
}  // namespace quorix::test

namespace quorix::test {
namespace {

// The lines a skipped group leaves out of the main source, as the site
// dims them: between the directive that starts the skip and the one it
// stops at, nested groups inside included; the lines of an included
// header are none of them, and a #line directive does not move them.
struct SkippedCase {
    const char* source;
    std::vector<std::pair<int, int>> left_out;
};

TEST_F(ConditionalTest, SkippedLinesOfTheMainSource) {
    const SkippedCase cases[] = {
        {"#if 0\na\nb\n#else\nc\n#endif\n", {{2, 3}}},
        {"#if 1\na\n#elif 1\nb\n#else\nc\n#endif\n", {{4, 4}, {6, 6}}},
        {"#if 0\n#if 1\na\n#endif\n#elif 1\nb\n#endif\n", {{2, 4}}},
        {"#ifdef NOPE\n#endif\nx\n", {}},
        {"#line 100\n#if 0\na\n#endif\n", {{3, 3}}},
        {"#include \"H.H\"\n#if 0\na\n#endif\n", {{3, 3}}},
    };
    file("H.H", "#if 0\nin header\n#endif\n");
    pp().keep_skipped_lines();
    for (const SkippedCase& c : cases) {
        run(c.source);
        std::vector<std::pair<int, int>> got;
        for (const preprocessor::SkippedRange& r : pp().take_skipped_lines()) got.emplace_back(r.first, r.last);
        EXPECT_EQ(got, c.left_out) << c.source;
    }
}

}  // namespace
}  // namespace quorix::test
