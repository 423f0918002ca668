// #include: the search order, the name a file is pushed under, the
// include record, the nesting limit, the CLOCK device and the errors.
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

using preprocessor::IncludeRecord;

class IncludeTest : public PreprocessorTest {
protected:
    std::string records() {
        std::string out;
        for (const IncludeRecord& r : pp().include_list())
            out += std::to_string(r.line) + " " + std::to_string(r.level) + " " + r.file_name + "\n";
        return out;
    }
};

TEST_F(IncludeTest, QuotedNameSearchOrder) {
    ctx.options.input_path = "src\\";
    ctx.include_paths = {"inc\\"};
    file("src/A.C", "#include \"h.h\"\n");
    // Two of the three copies are reported under the same name, h.h, so their #error texts are
    // what tells which one was read.
    file("src/h.h", "#error includer's directory\n");
    file("inc/h.h", "#error include directory\n");
    file("h.h", "#error current directory\n");
    run_existing();
    EXPECT_EQ(messages(), "src\\h.h 1: #error: includer's directory\n");
    // Removing the copy just found lets the next run reach the next place in the order. Each run
    // starts with an empty report, so only its own message is compared.
    std::filesystem::remove(dir.path() / "src/h.h");
    run_existing();
    EXPECT_EQ(messages(), "h.h 1: #error: include directory\n");
    std::filesystem::remove(dir.path() / "inc/h.h");
    run_existing();
    EXPECT_EQ(messages(), "h.h 1: #error: current directory\n");
}

TEST_F(IncludeTest, BracketedNameSkipsTheIncludersDirectory) {
    ctx.options.input_path = "src\\";
    // The first folder does not exist; the search has to pass over it and go on to inc.
    ctx.include_paths = {"none\\", "inc\\"};
    file("src/A.C", "#include <h.h>\n");
    file("src/h.h", "#error includer's directory\n");
    file("inc/h.h", "#error include directory\n");
    run_existing();
    EXPECT_EQ(messages(), "h.h 1: #error: include directory\n");
}

TEST_F(IncludeTest, HeaderFromAnIncludeDirectoryHasItsBareName) {
    ctx.include_paths = {"inc\\"};
    file("inc/h.h", "#include \"g.h\"\n#if __FILE__\n#endif\n");
    file("inc/g.h", "#error include directory\n");
    file("g.h", "#error current directory\n");
    run("#include \"h.h\"\n");
    // h.h is known by its bare name, without inc, so the includer's directory for its quoted g.h
    // is the current one. That copy is found before the one beside h.h.
    EXPECT_EQ(messages(),
              "g.h 1: #error: current directory\n"
              "h.h 2: #if または #elif 中の \"h.h\" の近くに誤りがあります\n");
}

TEST_F(IncludeTest, RecordsInTreeOrder) {
    file("A.H", "\n#include \"sys/c.h\"\n");
    file("SYS/C.H", "#include \"D.H\"\n");
    file("D.H", "");
    file("B.H", "");
    // Line feeds of the headers do not reach the work file: four #include lines give four empty
    // lines, although A.H has two lines of its own.
    EXPECT_EQ(run("#include \"A.H\"\n#include <B.H>\n#include \"missing.h\"\n#include \"A.H\"\nx\n"), "\n\n\n\nx\n");
    // A header's records follow its own at once, and including A.H again repeats its whole
    // subtree. The missing file is recorded too, in capitals, while its message keeps the spelling
    // of the source.
    EXPECT_EQ(records(),
              "1 1 A.H\n2 2 SYS/C.H\n1 3 D.H\n2 1 B.H\n3 1 MISSING.H\n4 1 A.H\n2 2 SYS/C.H\n1 3 D.H\n");
    EXPECT_EQ(messages(), "A.C 3: ファイル missing.h がオープンできません\n");
}

// Each record keeps the path its file was opened under: the includer's
// folder, an include folder or the name itself; empty when the file was
// not found or refused.
TEST_F(IncludeTest, RecordsKeepTheFoundPath) {
    ctx.options.input_path = "src\\";
    ctx.include_paths = {"inc\\"};
    file("src/A.C", "#include \"near.h\"\n#include <far.h>\n#include \"here.h\"\n#include \"gone.h\"\n");
    file("src/near.h", "");
    file("inc/far.h", "");
    file("here.h", "");
    run_existing();
    std::string paths;
    for (const IncludeRecord& r : pp().include_list()) paths += r.file_name + "=" + r.found_path + "\n";
    EXPECT_EQ(paths, "NEAR.H=src\\near.h\nFAR.H=inc\\far.h\nHERE.H=here.h\nGONE.H=\n");
}

TEST_F(IncludeTest, MacroOperandAndTheRestOfTheLine) {
    // NAME is read through HDR, so a character is peeked after it; that
    // character belongs to the source, not to the header's first line.
    file("B.H", "#foo\n");
    // The rest of the line is kept: the blank before the comment, the comment as one blank and the
    // blank after it make the three before "words".
    EXPECT_EQ(run("#define NAME \"B.H\"\n#define HDR NAME\n#include HDR /* c */ words\nafter\n"),
              "\n\n   words\nafter\n");
    EXPECT_EQ(messages(), "B.H 1: #foo というプリプロセッサ文はありません\n");
}

TEST_F(IncludeTest, OperandErrors) {
    file("B.H", "");
    EXPECT_EQ(run("#include \"B.H\n#include <B.H\n#include foo bar\n#include\nx\n"), "\n\n bar\n\nx\n");
    EXPECT_EQ(messages(),
              "A.C 1: #include の \" がありません\n"
              "A.C 3: #include の > がありません\n"
              "A.C 3: #include のファイル名がありません\n"
              "A.C 5: #include のファイル名がありません\n");
    EXPECT_EQ(records(), "1 1 B.H\n");
}

TEST_F(IncludeTest, FifteenNestedFilesAndNoMore) {
    for (int i = 1; i <= 15; ++i)
        file("F" + std::to_string(i) + ".H", "#include \"F" + std::to_string(i + 1) + ".H\"\n");
    // Would report itself if the sixteenth level were opened.
    file("F16.H", "#error opened\n");
    run("#include \"F1.H\"\n");
    EXPECT_EQ(messages(), "F15.H 1: #include のネストが深すぎます\n");
    // Fifteen files are opened; the refused one is recorded as well, at level 16.
    ASSERT_EQ(pp().include_list().size(), 16u);
    EXPECT_EQ(pp().include_list().back().level, 16);
    EXPECT_EQ(pp().include_list().back().file_name, "F16.H");
}

TEST_F(IncludeTest, FileThatIncludesItself) {
    file("SELF.H", "#include \"SELF.H\"\n");
    // The refusal is not fatal: the fifteen open copies end one after another and the source goes
    // on with x.
    EXPECT_EQ(run("#include \"SELF.H\"\nx\n"), "\nx\n");
    EXPECT_EQ(messages(), "SELF.H 1: #include のネストが深すぎます\n");
    EXPECT_EQ(pp().include_list().size(), 16u);
}

TEST_F(IncludeTest, ClockDevice) {
    // Names that merely contain the device name are ordinary files, here missing ones.
    for (const char* name : {"clocks.h", "myclock.h", "CLOCKS"}) {
        run(std::string("#include \"") + name + "\"\n");
        EXPECT_EQ(messages(), std::string("A.C 1: ファイル ") + name + " がオープンできません\n");
    }
    struct Fatal {
        const char* operand;
        const char* record;
    };
    // The part before the dot decides, in either case of letters, quoted or bracketed, with an
    // extension, none or a bare dot.
    for (const Fatal& f : {Fatal{"\"clock.h\"", "CLOCK.H"}, Fatal{"<Clock>", "CLOCK"}, Fatal{"\"CLOCK.\"", "CLOCK."}}) {
        EXPECT_EQ(run_fatal(std::string("\n#include ") + f.operand + "\n"), MessageTable[MSG_PREPROCESS_ERROR]);
        EXPECT_EQ(messages(), "A.C 2: #include に CLOCK デバイス名を使用しています\n");
        // The record is made before the run is given up.
        EXPECT_EQ(records(), std::string("2 1 ") + f.record + "\n");
    }
}

}  // namespace
}  // namespace quorix::test
