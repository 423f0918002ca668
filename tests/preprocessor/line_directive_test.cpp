// #line, #error and #pragma.
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

using LineDirectiveTest = PreprocessorTest;

TEST_F(LineDirectiveTest, LineNumberForMessagesNotForTheWorkFile) {
    std::string source;
    for (int i = 1; i <= 9; ++i) source += "x\n";
    std::string work = run(source + "#line 100\n#foo\ny\n");
    EXPECT_EQ(messages(), "A.C 100: #foo というプリプロセッサ文はありません\n");
    EXPECT_EQ(work, source + "\n\ny\n");
}

TEST_F(LineDirectiveTest, LineNumbersWrapAroundAfterTheHighest) {
    // #error reads its line feed and gives it back: the counter goes past
    // the highest number and back again.
    run("#line 2147483647\n#error top\n#foo\n#line 4294967295\n#foo\n#foo\n");
    // 4294967295 wraps to -1 in 32 bits, so the two #foo lines after it count -1 and 0.
    EXPECT_EQ(messages(),
              "A.C 2147483647: #error: top\n"
              "A.C -2147483648: #foo というプリプロセッサ文はありません\n"
              "A.C -1: #foo というプリプロセッサ文はありません\n"
              "A.C 0: #foo というプリプロセッサ文はありません\n");
}

TEST_F(LineDirectiveTest, LineLine) {
    std::string source;
    for (int i = 1; i <= 9; ++i) source += "\n";
    // __LINE__ gives 10 here and that numbers the following line, so 10 occurs twice.
    run(source + "#line __LINE__\n#foo\n#foo\n");
    EXPECT_EQ(messages(),
              "A.C 10: #foo というプリプロセッサ文はありません\n"
              "A.C 11: #foo というプリプロセッサ文はありません\n");
}

TEST_F(LineDirectiveTest, FileName) {
    run("#line 7 \"NEW.C\" junk\n#foo\n#line 20 name\n#foo\n#line 0x10\n#foo\n#line\n#line x\n");
    EXPECT_EQ(messages(),
              "NEW.C 7: #foo というプリプロセッサ文はありません\n"
              "NEW.C 20: #foo というプリプロセッサ文はありません\n"
              "NEW.C 0: #foo というプリプロセッサ文はありません\n"
              "NEW.C 2: #line に行番号がありません\n"
              "NEW.C 2: #line に行番号がありません\n");
}

TEST_F(LineDirectiveTest, LineFromAMacro) {
    run("#define L 50\n#define F \"F.C\"\n#line L F\n#foo\n");
    EXPECT_EQ(messages(), "F.C 50: #foo というプリプロセッサ文はありません\n");
}

TEST_F(LineDirectiveTest, ErrorText) {
    // Leading blanks go, comments and quotes stay, and 120 letters are cut to 99.
    EXPECT_EQ(run("#error  some text /* c */ \"q\"\n#error\n#error " + std::string(120, 'e') + "\n"), "\n\n\n");
    EXPECT_EQ(messages(),
              "A.C 1: #error: some text /* c */ \"q\"\n"
              "A.C 2: #error: \n"
              "A.C 3: #error: " + std::string(99, 'e') + "\n");
}

TEST_F(LineDirectiveTest, ErrorContinuedAndTheNextLineInColumnOne) {
    EXPECT_EQ(run("#error one \\\ntwo\n/* note */\n"), "\n\n#note \n");
    EXPECT_EQ(messages(), "A.C 2: #error: one two\n");
}

TEST_F(LineDirectiveTest, ErrorOnTheLastLine) {
    // The missing line feed ends the run before the #error text is reported.
    EXPECT_EQ(run_fatal("#error no line feed"), MessageTable[MSG_PREPROCESS_ERROR]);
    EXPECT_EQ(messages(), "A.C 1: 期待しないファイルの終り\n");
}

TEST_F(LineDirectiveTest, PragmaIsIgnored) {
    // An unclosed parenthesis or quote draws no message.
    EXPECT_EQ(run("#pragma once\n#pragma ( \"x\n#pragma\n"), "\n\n\n");
    EXPECT_EQ(messages(), "");
}

}  // namespace
}  // namespace quorix::test
