// Lines that the preprocessor passes over in one step (plain lines of a
// skipped group, the rest of a directive line, plain lines of an included
// file) read exactly as they do token by token: the edges are spliced
// lines, what ends such a step early (a mark byte, a comment or literal
// that hides a directive, a token too long for the text area) and the
// blanks that may stand before the '#' of a directive.
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

using WholeLinesTest = PreprocessorTest;

TEST_F(WholeLinesTest, SkippedLinesEndAtSplicesAndKeepEveryLineFeed) {
    // The spliced line takes "#endif" along; the group ends on line 5.
    EXPECT_EQ(run("#if 0\nab \\\n#endif\nc\n#endif\nd\n"), "\n\n\n\n\nd\n");
    // A mark byte is dropped, so the closer behind it still closes.
    EXPECT_EQ(run("#if 0\nx /* a *\x7F/ #endif\n#endif\ne\n"), "\n\n\ne\n");
    EXPECT_EQ(messages(), "");
}

// A backslash before a line feed removes both, wherever it stands: it joins
// a '/' and a '*' into a comment opener, a '*' and a '/' into a closer,
// carries a line comment or a literal over to the next line, and lets a
// line that starts with it start a directive on the next one.  An escaped
// backslash at the end of a literal's line is such a backslash too.
TEST_F(WholeLinesTest, SplicedLinesJoinWhereverTheyStand) {
    struct Case {
        const char* name;
        std::string source;
        std::string work;
        std::string messages;
    } cases[] = {
        {"opener", "#if 0\nx /\\\n* y\n#endif */\n#endif\nz\n", "\n\n\n\n\nz\n", ""},
        {"closer", "#if 0\n /* a *\\\n/ #endif\n#endif\nz\n", "\n\n\n\nz\n", "A.C 4: #if がありません\n"},
        {"line comment", "#if 0\n  // c \\\n#endif\n#endif\nz\n", "\n\n\n\nz\n", ""},
        {"line start", "#if 0\n\\\n#endif\nz\n", "\n\n\nz\n", ""},
        {"literal", "#if 0\ns = \"a\\\n#endif\";\n#endif\nz\n", "\n\n\n\nz\n", ""},
        {"escaped backslash", "#if 0\ns = \"a\\\\\n#endif\n#endif\nz\n", "\n\n\n\nz\n", ""},
        {"directive tail", "#if 0\n#define M(x) \\\n  x /* \\\n */ + \\\n 1\n#endif\nz\n", "\n\n\n\n\n\nz\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.source), c.work) << c.name;
        EXPECT_EQ(messages(), c.messages) << c.name;
    }
}

// Lines of the main source after its first are written to the work file in
// one step: literals go, a comment leaves its line feeds and a blank, and
// what the step cannot write as it stands (a spliced line, a directive
// after blanks) is read token by token.
TEST_F(WholeLinesTest, MainSourceLinesReachTheWorkFileAsTheirTokens) {
    struct Case {
        std::string source;
        std::string work;
        bool no_nested_comments = false;
    } cases[] = {
        {"\nf(\"str\", c == 'x');\n", "\nf(, c == );\n"},
        {"\nx = \"abc\ny;\n", "\nx = \ny;\n"},
        {"\na /* 1\n2\n3 */ b\n", "\na \n\n  b\n"},
        {"\n /* hello */ int x;\n", "\n   int x;\n"},
        {"\nint y; // tail\n", "\nint y; \n"},
        {"\ns = \"\x95\x5c\"; t;\n", "\ns = ; t;\n"},
        {"\nab\\\ncd = 1;\n", "\n\nabcd = 1;\n"},
        {"\nx # y\n  #undef X\n", "\nx # y\n  \n"},
        {"\nchar *s = \"/*\"; int z; /* c */\n", "\nchar *s = ; int z;  \n"},
        {"\nx /* a /* b */ c */d\n", "\nx  d\n"},
        {"\nx /* a /* b */ c */d\n", "\nx   c */d\n", true},
    };
    for (const Case& c : cases) {
        ctx.options.mode_flags = MODE_ERROR_REPORT | (c.no_nested_comments ? MODE_NO_NESTED_COMMENTS : 0);
        EXPECT_EQ(run(c.source), c.work) << c.source;
        EXPECT_EQ(messages(), "") << c.source;
    }
}

// Plain lines are passed many at a time, up to a line that must be read
// token by token: here a comment in column 1 of the main source, whose
// text the work file keeps, and the directive that ends the group.
TEST_F(WholeLinesTest, RunsOfSkippedLinesStopWhereALineNeedsTokens) {
    EXPECT_EQ(run("#if 0\na\nb\n/* c */\nd\n  e\n#endif\nx\n"), "\n\n\n#c\n\n\n\nx\n");
    EXPECT_EQ(messages(), "");
}

TEST_F(WholeLinesTest, CommentsAndLiteralsOfSkippedLinesAndDirectiveTails) {
    EXPECT_EQ(run("#if 0\nx /* #endif\n */ y\n#endif /* a\n b */ z\nw\n"), "\n\n\n\n\nw\n");
    EXPECT_EQ(run("#if 0\nchar *s = \"/*\"; char c = '\"';\n#endif\nx\n"), "\n\n\nx\n");
    // A Shift-JIS lead byte takes the quote along: the literal runs to the
    // end of its line, and the "/*" inside it opens no comment.
    EXPECT_EQ(run("#if 0\ns = \"\x95\" /* x\n#endif\ny\n"), "\n\n\ny\n");
    EXPECT_EQ(messages(), "");
}

TEST_F(WholeLinesTest, NestedCommentsDecideWhereADirectiveStands) {
    const std::string source = "#if 0\n /* a /* b */ #endif */\n#endif\nx\n";
    EXPECT_EQ(run(source), "\n\n\nx\n");
    EXPECT_EQ(messages(), "");
    ctx.options.mode_flags |= MODE_NO_NESTED_COMMENTS;
    EXPECT_EQ(run(source), "\n\n\nx\n");
    EXPECT_EQ(messages(), "A.C 3: #if がありません\n");
}

TEST_F(WholeLinesTest, CarriageReturnBeforeTheHashOnlyInOrdinaryText) {
    EXPECT_EQ(run("#if 0\n\r#endif\n#endif\nx\n"), "\n\n\nx\n");
    file("H.H", "\r#define X 1\n");
    EXPECT_EQ(run("#include \"H.H\"\n#ifdef X\nyes\n#endif\n"), "\n\nyes\n\n");
    EXPECT_EQ(messages(), "");
}

TEST_F(WholeLinesTest, DirectivesOfIncludedLinesAfterCommentsAndSplices) {
    // Code before the comment: no directive; a comment alone before it, or
    // a mark byte that is dropped, and it is one; a spliced line is not.
    file("H.H", "int a; /* c\n */ #define Y 2\n/* c */ #define W 3\n\x7F#define V 4\nb \\\n#define U 5\n");
    EXPECT_EQ(run("#include \"H.H\"\n#if defined Y || defined U\nno\n#endif\n#if defined W && defined V\nyes\n#endif\n"),
              "\n\n\n\n\nyes\n\n");
    EXPECT_EQ(messages(), "");
}

TEST_F(WholeLinesTest, ATokenTooLongForTheTextAreaIsStillFatal) {
    EXPECT_EQ(run_fatal("#if 0\n" + std::string(6000, 'a') + "\n#endif\n"), MessageTable[MSG_PREPROCESS_ERROR]);
    EXPECT_EQ(messages(), "A.C 2: マクロ定義が大きすぎます\n");
}

}  // namespace
}  // namespace quorix::test
