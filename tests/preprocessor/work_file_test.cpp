// The work file: the main source line for line, with comments, literals
// and directive lines taken out and comment text of column-1 comments kept.
#include <algorithm>
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

// Both texts are std::string because a case may hold a NUL byte: MarksAndNulDropped passes its
// length, 6, where a plain C string would stop after three bytes. The flag comes last with a
// default, so a row names it just when it needs comments not to nest.
struct WorkCase {
    const char* name;
    std::string source;
    std::string work;
    bool no_nested_comments = false;
};

// GoogleTest finds this by the argument's namespace and prints the case name instead of a dump of
// the struct's bytes.
void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one PreprocessorTest already has.
class WorkFileTest : public PreprocessorTest, public ::testing::WithParamInterface<WorkCase> {};

TEST_P(WorkFileTest, Bytes) {
    const WorkCase& c = GetParam();
    // Set before run, whose first call of pp() builds the preprocessor on ctx. The |= keeps
    // MODE_ERROR_REPORT from the fixture's constructor, without which the comparison of the report
    // below would lose its ground.
    if (c.no_nested_comments) ctx.options.mode_flags |= MODE_NO_NESTED_COMMENTS;
    EXPECT_EQ(run(c.source), c.work);
    // A report that is its heading and nothing more means that no message was given, even for the
    // unclosed literal.
    EXPECT_EQ(report(), heading());
}

// In ColumnOneCommentThenCommentAndCode three blanks follow the mark: the one between the
// comments, the one the second comment leaves and the one before x. A literal such as "\xFF" "d\n"
// is split because a hexadecimal escape would take the d as a further digit. Case names become
// test names, so they are made of letters and digits and may not repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkFileTest,
    ::testing::Values(
        WorkCase{"Empty", "", ""},
        WorkCase{"NoFinalLineFeed", "int x;\nint y;", "int x;\nint y;"},
        // Code after a column-1 comment: the mark takes the place of the
        // comment's blank, so the scans know where the comment text ends.
        WorkCase{"ColumnOneComment", "/* hello */ int x;\n", "#hello\xFF int x;\n"},
        WorkCase{"ColumnOneCommentThenCodeAtOnce", "/* 9 */{32, f}}; /* max */\n", "#9\xFF{32, f}};  \n"},
        // Nothing but blanks, comments or a directive after it: no mark.
        WorkCase{"ColumnOneCommentAlone", "/* hello */\n/* hello */ \t\n", "#hello \n#hello  \t\n"},
        WorkCase{"ColumnOneCommentThenComments", "/* a */ /* b */ // c\n/* a */ /* b\nc */ x\n",
                 "#a    \n#a  \n  x\n"},
        WorkCase{"ColumnOneCommentThenDirective", "/* a */ #define X 1\n/* a */ # \n", "#a  \n#a  \n"},
        WorkCase{"ColumnOneCommentThenSplice", "/* a */ \\\nx\n", "#a  \nx\n"},
        WorkCase{"ColumnOneCommentThenCommentAndCode", "/* a */ /* b */ x\n", "#a\xFF   x\n"},
        WorkCase{"ColumnOneCommentThenDroppedBytes", "/* a */ \x7f\xff\n/* a */ \x7fx\n", "#a  \n#a\xFF x\n"},
        WorkCase{"IndentedComment", " /* hello */ int x;\n", "   int x;\n"},
        WorkCase{"CommentAfterCode", "int x; /* a */\n", "int x;  \n"},
        WorkCase{"MultiLineComment", "/* first line\n   second */x\n", "#first line\n x\n"},
        WorkCase{"CommentLinesKeepLineFeeds", "a /* 1\n2\n3 */ b\n", "a \n\n  b\n"},
        WorkCase{"NestedComment", "/* a /* b */ c */d\n", "#a /\xFF" "d\n"},
        WorkCase{"NestedCommentAfterIt", "/* a */ /* b /* c */ d */\n/* a */ /* b /* c */ d */x\n",
                 "#a   \n#a\xFF  x\n"},
        WorkCase{"NestedCloserEndsKeptText", "/* a /* b */ c */\n", "#a / \n"},
        WorkCase{"NotNestedWithOption", "/* a /* b */ c */d\n", "#a /* b\xFF c */d\n", true},
        WorkCase{"NotNestedAfterItWithOption", "/* a */ /* b /* c */\n", "#a   \n", true},
        WorkCase{"DoubleAsterisk", "/** doc */\n", "#* doc \n"},
        WorkCase{"LineComments", "// note  \nint y; // tail\n", "#note\nint y; \n"},
        WorkCase{"CommentTextIsCut", "/* " + std::string(200, 'x') + " */\n", "#" + std::string(148, 'x') + " \n"},
        WorkCase{"LiteralsRemoved", "f(\"str\", c == 'x');\n", "f(, c == );\n"},
        WorkCase{"UnterminatedLiteral", "x = \"abc\ny;\n", "x = \ny;\n"},
        WorkCase{"DoubleByteWithBackslashTrail", "s = \"\x95\x5c\"; t;\n", "s = ; t;\n"},
        WorkCase{"SplicedIdentifier", "ab\\\ncd = 1;\n", "\nabcd = 1;\n"},
        WorkCase{"DirectiveLines", "#define X 1\n  #undef X\n#\n# /* c */\nx # y\n", "\n  \n\n\nx # y\n"},
        WorkCase{"MarksAndNulDropped", std::string("a\x7f\xff\0b\n", 6), "ab\n"},
        WorkCase{"CtrlZEndsFile", "a\n\x1a" "b\n", "a\n"},
        WorkCase{"CrLf", "a\r\nb\r\n", "a\nb\n"}),
    [](const ::testing::TestParamInfo<WorkCase>& info) { return std::string(info.param.name); });

// The skipped x is no code for the work file, so #a gets neither a mark nor a blank, while the
// same comment form after #endif gets its mark. Four line feeds go in and four come out.
TEST_F(WorkFileTest, SkippedGroupKeepsItsCommentLinesWithoutMark) {
    EXPECT_EQ(run("#if 0\n/* a */ x\n#endif\n/* b */ y\n"), "\n#a\n\n#b\xFF y\n");
    EXPECT_EQ(report(), heading());
}

TEST_F(WorkFileTest, IncludedTextStaysOut) {
    // The header has three lines, one of them a column-1 comment, yet the single line feed before
    // "int main" is that of the #include line.
    file("B.H", "int f(void) { return 1; }\n/* c */\n#define Y 2\n");
    EXPECT_EQ(run("#include \"B.H\"\nint main;\n"), "\nint main;\n");
    EXPECT_EQ(report(), heading());
}

TEST_F(WorkFileTest, HeaderWithoutFinalLineFeedKeepsItsLastToken) {
    // Without a line feed at its end the header's last token runs up against the including file's
    // text; "end" must still come out whole and at the start of its own line.
    file("B.H", "int hidden");
    EXPECT_EQ(run("#include \"B.H\"\nend"), "\nend");
}

TEST_F(WorkFileTest, HundredThousandLines) {
    std::string source;
    for (int i = 0; i < 100000; ++i) source += "int v" + std::to_string(i) + "; /* c */ \"s\"\n";
    std::string work = run(source);
    EXPECT_EQ(std::count(work.begin(), work.end(), '\n'), 100000);
    // Three blanks follow "int v0;": the two around the comment and the one it leaves, the literal
    // leaving nothing. That makes 11 bytes with the line feed, and "int v1" brings it to 17.
    EXPECT_EQ(work.substr(0, 17), "int v0;   \nint v1");
}

}  // namespace
}  // namespace quorix::test
