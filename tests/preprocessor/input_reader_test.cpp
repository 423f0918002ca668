// The input reader over the stack of open files: characters pushed back
// before a file is opened wait until it has ended, line counters follow the
// line feeds read and pushed back, and the bottom frame keeps the main
// source's place when every file has ended.
#include <gtest/gtest.h>

#include "common/messages.hpp"
#include "pp_parts.hpp"
#include "support/test_support.hpp"

namespace quorix::test {
namespace {

TEST(InputReader, PushedBackTextWaitsUntilTheFileOpenedAfterItEnds) {
    PreprocessorParts p;
    p.open("main\n", "MAIN.C");
    EXPECT_EQ(p.input.read_char(), 'm');
    p.input.unget_text("after include");
    p.open("header", "H.H");
    EXPECT_EQ(p.files.open_file_count(), 2);
    EXPECT_EQ(p.rest(), "headerafter includeain\n");
    EXPECT_EQ(p.files.open_file_count(), 0);
}

TEST(InputReader, LineCountersAndTheBottomFrame) {
    PreprocessorParts p;
    p.open("a\nb\\\nc\n", "MAIN.C");
    EXPECT_EQ(p.input.read_char(), 'a');
    EXPECT_EQ(p.input.read_char(), '\n');
    EXPECT_EQ(p.files.current_frame()->line, 2);
    p.input.unget_char('\n');
    EXPECT_EQ(p.files.current_frame()->line, 1);
    // A line feed pushed back inside an included file counts in that file.
    p.open("x\n", "H.H");
    EXPECT_EQ(p.rest(), "x\n\nbc\n");
    EXPECT_EQ(p.files.current_frame(), nullptr);
    EXPECT_EQ(p.files.bottom_frame().file_name, "MAIN.C");
    EXPECT_EQ(p.files.bottom_frame().line, 4);
}

TEST(InputReader, MarkBytesOfAFileAreDropped) {
    PreprocessorParts p;
    p.open(std::string("a\x7F" "b\xFF" "c\0d", 7));
    EXPECT_EQ(p.rest(), "abcd");
}

// Where reading leaves its fast path: a backslash pushed back joins the line
// feed that follows in the text, one that ends an included file joins the
// line feed after the place the file was opened, and a mark byte pushed
// back is delivered while the same byte in a file is dropped.
TEST(InputReader, SplicesAndMarksAcrossPushBackAndFileEnds) {
    PreprocessorParts p;
    p.open("\nb\n", "MAIN.C");
    p.input.unget_char('\\');
    EXPECT_EQ(p.input.read_char(), 'b');
    EXPECT_EQ(p.files.current_frame()->line, 2);
    p.open("h\\", "H.H");
    EXPECT_EQ(p.rest(), "h");
    EXPECT_EQ(p.files.bottom_frame().line, 3);

    PreprocessorParts q;
    q.open("x\\\n\x7Fy\\");
    q.input.unget_char(preprocessor::END_OF_EXPANSION);
    EXPECT_EQ(q.rest(), "\x7Fxy\\");
}

TEST(InputReader, EndOfInputWhereTextIsRequired) {
    PreprocessorParts p;
    p.open("x");
    EXPECT_EQ(p.input.read_char_or_die(), 'x');
    EXPECT_EQ(fatal_text_of([&] { p.input.read_char_or_die(); }), MessageTable[MSG_PREPROCESS_ERROR]);
}

}  // namespace
}  // namespace quorix::test
