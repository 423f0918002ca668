// The check report: its heading, the location prefix of each message, the
// messages of the input layer, and fatal errors, whose line is written
// before the run ends with message table entry 9.
#include <string>

#include "common/fatal.hpp"
#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

using DiagnosticsTest = PreprocessorTest;

const std::string PREPROCESS_FAILED = MessageTable[MSG_PREPROCESS_ERROR];

TEST_F(DiagnosticsTest, CleanSourceGivesTheHeadingOnly) {
    run("int main(void) { return 0; }\n");
    EXPECT_EQ(report(), std::string(REPORT_BANNER) + "★プリプロセスチェック出力\n" + std::string(79, '-') + "\n");
}

// Without the option no report file is made at all, yet the unknown directive is still replaced by
// an empty line.
TEST_F(DiagnosticsTest, NoReportWithoutOption) {
    ctx.options.mode_flags = 0;
    EXPECT_EQ(run("#foo\nint x;\n"), "\nint x;\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "A.ERR"));
}

TEST_F(DiagnosticsTest, UnknownDirectivesAndDefineAlone) {
    EXPECT_EQ(run("x\n#foo bar\n#defined\n#define\ny\n"), "x\n\n\n\ny\n");
    EXPECT_EQ(messages(),
              "A.C 2: #foo というプリプロセッサ文はありません\n"
              "A.C 3: #defined というプリプロセッサ文はありません\n"
              "A.C 5: #define のマクロ名がありません\n");
}

// Both warnings come from one body and follow the order of their causes in it: the leading ##
// first, then the # at the end.
TEST_F(DiagnosticsTest, TwoMessagesOnOneLineKeepTheirOrder) {
    run("#define A(x) ## x #\n");
    EXPECT_EQ(messages(),
              "A.C 1: 警告: マクロ A は ## で始まっています\n"
              "A.C 1: 警告: マクロ A において # の後にパラメタが来ていません\n");
}

// The message gives the line where the comment opens, 3, not the line where the header ends, and
// it names the header rather than the source.
TEST_F(DiagnosticsTest, UnclosedCommentInIncludedFileNamesItsStart) {
    file("B.H", "int a;\n\n/* open\nstill open\n");
    EXPECT_EQ(run_fatal("#include \"B.H\"\nint x;\n"), PREPROCESS_FAILED);
    EXPECT_EQ(messages(), "B.H 3: コメントが閉じていません\n");
}

// The name is complete, but a directive must end with a line feed; without one the end of the file
// is fatal.
TEST_F(DiagnosticsTest, DirectiveOnLastLineWithoutLineFeed) {
    EXPECT_EQ(run_fatal("x\n#undef X"), PREPROCESS_FAILED);
    EXPECT_EQ(messages(), "A.C 2: 期待しないファイルの終り\n");
    // The work file stays as far as it was written.
    EXPECT_EQ(read_file(dir.path() / "QUORIX.TMP"), "x\n");
}

TEST_F(DiagnosticsTest, EndInsideLiteral) {
    EXPECT_EQ(run_fatal("x = \"abc"), PREPROCESS_FAILED);
    EXPECT_EQ(messages(), "A.C 1: 期待しないファイルの終り\n");
}

TEST_F(DiagnosticsTest, LongLiteralExhaustsTheTextArea) {
    EXPECT_EQ(run_fatal("x\ns = \"" + std::string(6000, 'a') + "\";\n"), PREPROCESS_FAILED);
    EXPECT_EQ(messages(), "A.C 2: マクロ定義が大きすぎます\n");
}

TEST_F(DiagnosticsTest, LiteralAtTheLimitOfTheTextArea) {
    // 4998 bytes of token text leave room for the terminator and one byte.
    EXPECT_EQ(run("s = \"" + std::string(4996, 'a') + "\";\n"), "s = ;\n");
    // One letter more makes 4997 + 2 quotes = 4999 bytes, which no longer fits.
    EXPECT_EQ(run_fatal("s = \"" + std::string(4997, 'a') + "\";\n"), PREPROCESS_FAILED);
    EXPECT_EQ(messages(), "A.C 1: マクロ定義が大きすぎます\n");
}

TEST_F(DiagnosticsTest, ReadErrorShowsAtTheEndOfTheFile) {
    pp().set_input_opener([](const std::string& path, platform::InputKind kind) {
        return path == "A.C" ? platform::InputFile::from_bytes("int x;\n", true) : platform::InputFile::open(path, kind);
    });
    EXPECT_EQ(fatal_text_of([&] { pp().preprocess_file("A.C", "QUORIX.TMP", "A"); }), PREPROCESS_FAILED);
    EXPECT_EQ(messages(), "A.C 2: ディスクが一杯です\n");
}

// Source, work file and report each fail with a table entry of their own.
TEST_F(DiagnosticsTest, OpeningFailures) {
    EXPECT_EQ(fatal_text_of([&] { pp().preprocess_file("NONE.C", "QUORIX.TMP", "A"); }),
              MessageTable[MSG_INPUT_OPEN]);
    // The source has to open, or the two later failures would not be reached.
    file("A.C", "x\n");
    EXPECT_EQ(fatal_text_of([&] { pp().preprocess_file("A.C", "no-such-dir\\QUORIX.TMP", "A"); }),
              MessageTable[MSG_WORK_FILE]);
    // The third argument is the report path without its extension: "A" becomes A.ERR.
    EXPECT_EQ(fatal_text_of([&] { pp().preprocess_file("A.C", "QUORIX.TMP", "no-such-dir\\A"); }),
              MessageTable[MSG_OUTPUT_OPEN]);
}

// Neither the macro nor the open #if of the first run may reach the second. If X were still
// defined, "yes" would be in the work file.
TEST_F(DiagnosticsTest, EachFileStartsAfresh) {
    run("#define X 1\n#if 1\n");
    EXPECT_EQ(messages(), "A.C 2: #endif がありません\n");
    run("#ifdef X\nyes\n#endif\n");
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(read_file(dir.path() / "QUORIX.TMP"), "\n\n\n");
}

TEST_F(DiagnosticsTest, MainSourceNamedClock) {
    // The fixture's usual A.C runs through; the text in angle brackets is what run_fatal gives
    // when nothing fatal happens.
    EXPECT_EQ(run_fatal("int x;\n"), "<no fatal error>");
    file("CLOCK.C", "int x;\n");
    EXPECT_EQ(fatal_text_of([&] { pp().preprocess_file("CLOCK.C", "QUORIX.TMP", "A"); }), PREPROCESS_FAILED);
    // This message carries no file name or line in front, unlike those found while reading a file.
    EXPECT_EQ(messages(), "#include に CLOCK デバイス名を使用しています\n");
    // With an input path in front the tested name is not the device.
    file("src/CLOCK.C", "int x;\n");
    ctx.options.input_path = "src\\";
    pp().preprocess_file("CLOCK.C", "QUORIX.TMP", "A");
    EXPECT_EQ(read_file(dir.path() / "QUORIX.TMP"), "int x;\n");
}

}  // namespace
}  // namespace quorix::test
