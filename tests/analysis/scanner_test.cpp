/*
 * Checks how Scanner reads names, comment lines and parentheses from in-memory input, and how it
 * counts lines and braces. Most tests look at three things after a call: the text the scanner
 * holds, its line counter, and the next character left in the input, since later reads go on from
 * there. The helper identifiers() repeats the cross-reference scan until it finds no more names.
 */
#include "analysis/scanner.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.hpp"

namespace quorix::analysis {
namespace {

using platform::InputFile;

struct ScannerFixture : ::testing::Test {
    test::CaptureConsole console;
    RunContext ctx{console};
    Scanner scanner{ctx};

    // Every identifier the cross-reference scan finds, with its line.
    std::vector<std::pair<std::string, int>> identifiers(std::string_view text) {
        auto in = InputFile::from_bytes(text);
        scanner.line_counter = 0;
        scanner.previous_character = '\n';
        std::vector<std::pair<std::string, int>> found;
        while (scanner.next_identifier(*in) > 0) found.emplace_back(scanner.identifier_buffer, scanner.line_counter);
        return found;
    }
};

TEST_F(ScannerFixture, LongNamesKeepThirtyCharactersAndAMark) {
    // The mark comes on top of the thirty characters: 31 b's are held as 30 and "#", 31 characters
    // in all, while exactly 30 c's fit and get no mark.
    struct Case {
        std::string name;
        std::string held;
    } cases[] = {
        {std::string(40, 'a'), std::string(30, 'a') + "#"},
        {std::string(31, 'b'), std::string(30, 'b') + "#"},
        {std::string(30, 'c'), std::string(30, 'c')},
    };
    for (const Case& c : cases) {
        auto in = InputFile::from_bytes(c.name + ";");
        scanner.read_identifier(*in);
        EXPECT_EQ(scanner.identifier_buffer, c.held);
        EXPECT_EQ(in->get(), ';') << "the whole name is consumed";
    }
    // A name whose first character was pushed back, and one whose "->"
    // reaches the limit, with -s.
    auto in = InputFile::from_bytes(std::string(35, 'd') + ";");
    // Putting the first character back must not change the count: 35 d's still give thirty and the
    // mark.
    in->unget(in->get());
    scanner.read_identifier(*in);
    EXPECT_EQ(scanner.identifier_buffer, std::string(30, 'd') + "#");
    EXPECT_EQ(in->get(), ';');
    // The flag stays set for the rest of this test only, as each test gets a fixture of its own.
    ctx.options.mode_flags |= MODE_WHOLE_STRUCT_NAMES;
    in = InputFile::from_bytes(std::string(29, 'e') + "->f.g;");
    scanner.read_identifier(*in);
    // The 29 e's leave room for one more character, so the '-' is kept and the '>' already falls
    // past the limit. The rest of the chain, "f.g", is still consumed up to the ';'.
    EXPECT_EQ(scanner.identifier_buffer, std::string(29, 'e') + "-#");
    EXPECT_EQ(in->get(), ';');
}

TEST_F(ScannerFixture, StructureMembersSplitUnlessWholeNamesAreAsked) {
    using Found = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(identifiers("a.b p->q\n"), (Found{{"a", 1}, {"b", 1}, {"p", 1}, {"q", 1}}));
    ctx.options.mode_flags |= MODE_WHOLE_STRUCT_NAMES;
    EXPECT_EQ(identifiers("a.b p->q a.b->c x-y\n"), (Found{{"a.b", 1}, {"p->q", 1}, {"a.b->c", 1}, {"x", 1}, {"y", 1}}));

    // Whole names are still on here. A '-' without '>' does not join the names, so it must be back
    // in the input, followed by the 'y' behind it.
    auto in = InputFile::from_bytes("x-y");
    scanner.read_identifier(*in);
    EXPECT_EQ(scanner.identifier_buffer, "x");
    EXPECT_EQ(in->get(), '-');
    EXPECT_EQ(in->get(), 'y');
}

// Blanks are spaces alone: a tab or a line feed before the parenthesis gives false, as does the
// end of the input.
TEST_F(ScannerFixture, OpenParenthesisOnlyAfterBlanks) {
    struct Case {
        const char* text;
        bool paren;
    } cases[] = {{" (", true}, {"(", true}, {"   (x", true}, {"\t(", false}, {"\n(", false}, {"", false}, {" x", false}};
    for (const Case& c : cases) {
        auto in = InputFile::from_bytes(c.text);
        EXPECT_EQ(Scanner::next_is_open_paren(*in), c.paren) << c.text;
    }
    auto in = InputFile::from_bytes("  (");
    // The result was covered above; what counts now is the position, with both spaces consumed.
    Scanner::next_is_open_paren(*in);
    EXPECT_EQ(in->get(), '(') << "the parenthesis stays unread";
}

TEST_F(ScannerFixture, CommentLineKeeps149CharactersAndCountsOneLine) {
    std::string text = std::string(300, 'z') + "\nnext";
    auto in = InputFile::from_bytes(text);
    scanner.line_counter = 7;
    EXPECT_TRUE(scanner.read_comment_line(*in));
    // The other 151 characters are dropped but still consumed with their line feed, so reading
    // goes on at "next".
    EXPECT_EQ(scanner.pending_comment, std::string(149, 'z'));
    EXPECT_EQ(scanner.line_counter, 8);
    EXPECT_EQ(in->get(), 'n');

    auto empty = InputFile::from_bytes("");
    // False means that there was no line at all; an empty comment ended by the mark still returns
    // true, as the next test shows.
    EXPECT_FALSE(scanner.read_comment_line(*empty));
}

TEST_F(ScannerFixture, CommentTextEndsAtTheMarkBeforeCode) {
    auto in = InputFile::from_bytes("9\xFF {32}};\nnext");
    scanner.line_counter = 7;
    EXPECT_TRUE(scanner.read_comment_line(*in));
    EXPECT_EQ(scanner.pending_comment, "9");
    EXPECT_EQ(scanner.line_counter, 7) << "the line feed after the code counts the line";
    EXPECT_EQ(in->get(), ' ');

    // The 'x' is no hexadecimal digit, so the escape ends after FF and the input is two bytes.
    auto at_once = InputFile::from_bytes("\xFFx");
    EXPECT_TRUE(scanner.read_comment_line(*at_once));
    EXPECT_EQ(scanner.pending_comment, "");
    EXPECT_EQ(at_once->get(), 'x');
}

TEST_F(ScannerFixture, CrossReferenceScanSkipsNumberLettersAndComments) {
    using Found = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(identifiers("int x10 = 10L;\n"), (Found{{"int", 1}, {"x10", 1}}));
    EXPECT_EQ(identifiers("a = 0x1F + 2e5;\n#note words\nb"), (Found{{"a", 1}, {"b", 3}}));
    EXPECT_EQ(identifiers("\n\n  last"), (Found{{"last", 3}})) << "no final line feed";
    EXPECT_EQ(identifiers("x#c\ny"), (Found{{"x", 1}, {"y", 2}})) << "a name ended by comment text";
    EXPECT_EQ(identifiers("#c d\xFF e\nf"), (Found{{"e", 1}, {"f", 2}})) << "code after the comment-end mark";
}

TEST(ScannerCounting, LinesAndBraces) {
    int depth = 0, line = 1;
    // The depth runs 1, 2, 1, 0, -1: a surplus closing brace takes it below zero and it is not
    // held at 0. The two line feeds raise the line from 1 to 3.
    for (char c : std::string("{\n{}}}\nx")) Scanner::count_line_and_brace(c, depth, line);
    EXPECT_EQ(depth, -1);
    EXPECT_EQ(line, 3);
}

}  // namespace
}  // namespace quorix::analysis
