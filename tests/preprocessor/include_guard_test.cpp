// The include-guard shortcut: a header that is all one #ifndef group is
// not opened again while its guard is defined, and everything a source
// yields (work file, check report, include records, __COUNTER__) is what
// reading it again would give.  Each case counts the opens of its header
// through the input opener and checks the outputs from the rules.
#include <map>
#include <string>

#include "platform/input_folders.hpp"
#include "platform/text_cache.hpp"
#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

using preprocessor::IncludeRecord;

class IncludeGuardTest : public PreprocessorTest {
protected:
    IncludeGuardTest() {
        pp().set_input_opener([this](const std::string& path, platform::InputKind kind) {
            ++opens[path];
            return platform::InputFile::open(path, kind);
        });
    }
    std::string records() {
        std::string out;
        for (const IncludeRecord& r : pp().include_list())
            out += std::to_string(r.line) + " " + std::to_string(r.level) + " " + r.file_name + "\n";
        return out;
    }
    std::map<std::string, int> opens;
};

// The first reading defines the guard, the second passes over the file and
// shows it guarded, the third is not opened; after #undef the file is read
// again, and once the guard is defined again it is not.
TEST_F(IncludeGuardTest, GuardedHeaderIsOpenedWhileItsGuardIsUndefined) {
    file("G.H", "/* lead */\n\n#ifndef G_H\n#define G_H\n#include \"I.H\"\n#error read\n#endif /* G_H */\n// tail\n\n");
    file("I.H", "");
    EXPECT_EQ(run("#include \"G.H\"\n#include \"G.H\"\n#include \"G.H\"\n#undef G_H\n#include \"G.H\"\n"
                  "#include \"G.H\"\nx\n"),
              "\n\n\n\n\n\nx\n");
    EXPECT_EQ(messages(), "G.H 6: #error: read\nG.H 6: #error: read\n");
    EXPECT_EQ(records(), "1 1 G.H\n5 2 I.H\n2 1 G.H\n3 1 G.H\n5 1 G.H\n5 2 I.H\n6 1 G.H\n");
    EXPECT_EQ(opens["G.H"], 3);
}

// Files that are not one #ifndef group, or whose reading with the guard
// defined leaves something behind, are read every time.
TEST_F(IncludeGuardTest, FilesThatAreNotOneGuardGroupAreReadEveryTime) {
    struct Case {
        const char* header;
        const char* messages;  // from three includes on lines 1 to 3
    };
    const Case cases[] = {
        // A group taken after the guard's.
        {"#ifndef H\n#define H\n#else\n#error else\n#endif\n", "H.H 4: #error: else\nH.H 4: #error: else\n"},
        {"#ifndef H\n#define H\n#elif 1\n#error elif\n#endif\n", "H.H 4: #error: elif\nH.H 4: #error: elif\n"},
        // A directive after the guard's #endif, or before its #ifndef.
        {"#ifndef H\n#define H\n#endif\n#error after\n", "H.H 4: #error: after\nH.H 4: #error: after\nH.H 4: #error: after\n"},
        {"#error before\n#ifndef H\n#define H\n#endif\n",
         "H.H 1: #error: before\nH.H 1: #error: before\nH.H 1: #error: before\n"},
        // #ifdef is no guard.
        {"#ifdef H\n#error ifdef\n#endif\n#define H\n", "H.H 2: #error: ifdef\nH.H 2: #error: ifdef\n"},
    };
    for (const Case& c : cases) {
        opens.clear();
        file("H.H", c.header);
        run("#include \"H.H\"\n#include \"H.H\"\n#include \"H.H\"\n");
        EXPECT_EQ(messages(), c.messages) << c.header;
        EXPECT_EQ(opens["H.H"], 3) << c.header;
    }
}

// A header whose #endif line has no line feed ends its reading in the
// includer's line: the rest of the #include line is dropped with the
// #endif line each time, so the file is read each time.
TEST_F(IncludeGuardTest, HeaderEndingWithoutLineFeedIsReadEveryTime) {
    file("N.H", "#ifndef N_H\n#define N_H\n#endif");
    EXPECT_EQ(run("#include \"N.H\" x\n#include \"N.H\" y\n#include \"N.H\" z\nw\n"), "\n\n\nw\n");
    EXPECT_EQ(opens["N.H"], 3);
}

// Reading a file leaves the reader as after a line feed: a comment right
// after the #include is then one in column 1, which the work file keeps.
// A file whose reading ends elsewhere (here in a comment) is read each time.
TEST_F(IncludeGuardTest, ReadingEndsAsAtALineFeed) {
    file("G.H", "#ifndef G_H\n#define G_H\n#endif\n");
    file("T.H", "#ifndef T_H\n#define T_H\n#endif\n/* t */");
    const std::string three = "#include \"G.H\"/* c */\n#include \"G.H\"/* c */\n#include \"G.H\"/* c */\n";
    EXPECT_EQ(run(three), "#c \n#c \n#c \n");
    EXPECT_EQ(opens["G.H"], 2);
    EXPECT_EQ(run("#include \"T.H\"/* c */\n#include \"T.H\"/* c */\n#include \"T.H\"/* c */\n"), " \n \n \n");
    EXPECT_EQ(opens["T.H"], 3);
}

// An #elif tested while the guard's group is passed over is tested again
// at each reading.
TEST_F(IncludeGuardTest, ElifTestedAtEachReading) {
    ctx.extended.modern = true;
    file("E.H", "#ifndef E_H\n#define E_H\n#elif __COUNTER__\n#endif\n");
    // The second reading tests 0, the third 1.
    EXPECT_EQ(run("#include \"E.H\"\n#include \"E.H\"\n#include \"E.H\"\n#if __COUNTER__ == 2\nok\n#endif\n"),
              "\n\n\n\nok\n\n");
    EXPECT_EQ(opens["E.H"], 3);
}

// A guard set before the source is read: the first reading already passes
// over the file.
TEST_F(IncludeGuardTest, GuardDefinedBeforeTheSource) {
    file("G.H", "#ifndef G_H\n#define G_H\n#error read\n#endif\n");
    file("A.C", "#include \"G.H\"\n#include \"G.H\"\n#include \"G.H\"\n");
    const project::SourceSettings settings{.macros = {*parse_define("G_H")}};
    pp().preprocess_file("", "A.C", "QUORIX.TMP", "A", settings);
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(records(), "1 1 G.H\n2 1 G.H\n3 1 G.H\n");
    EXPECT_EQ(opens["G.H"], 1);
}

// An include inside a skipped group reads nothing and records nothing.
TEST_F(IncludeGuardTest, IncludeInASkippedGroupFirst) {
    file("G.H", "#ifndef G_H\n#define G_H\n#error read\n#endif\n");
    run("#if 0\n#include \"G.H\"\n#endif\n#include \"G.H\"\n#include \"G.H\"\n#include \"G.H\"\n");
    EXPECT_EQ(messages(), "G.H 3: #error: read\n");
    EXPECT_EQ(records(), "4 1 G.H\n5 1 G.H\n6 1 G.H\n");
    EXPECT_EQ(opens["G.H"], 2);
}

// Messages of the guarded part (a redefinition here) come with the reading
// that takes it, once.
TEST_F(IncludeGuardTest, MessagesOfTheGuardedPartOnce) {
    file("G.H", "#ifndef G_H\n#define G_H\n#define M 1\n#define M 2\n#endif\n");
    run("#include \"G.H\"\n#include \"G.H\"\n#include \"G.H\"\n");
    EXPECT_EQ(messages(), "G.H 4: 警告: マクロ M が再定義されました\n");
}

// While its guard is being expanded, as the name of an #include, the guard
// counts as undefined and the file is read.
TEST_F(IncludeGuardTest, GuardBeingExpandedIsNotDefined) {
    file("G.H", "#ifndef G_H\n#error read\n#endif\n");
    run("#define G_H \"G.H\"\n#include \"G.H\"\n#include \"G.H\"\n#include G_H\n");
    EXPECT_EQ(messages(), "G.H 2: #error: read\n");
    EXPECT_EQ(opens["G.H"], 2);
}

// Where the #ifndef would open one #if level too many, reading the file
// reports it and its #endif closes the includer's group: the file is read.
TEST_F(IncludeGuardTest, GuardAtTheNestingLimitIsRead) {
    file("G.H", "#ifndef G_H\n#define G_H\n#endif\n");
    std::string source;
    for (int i = 0; i < 19; ++i) source += "#if 1\n";
    source += "#include \"G.H\"\n#include \"G.H\"\n#if 1\n#include \"G.H\"\n#endif\n";  // lines 20 to 24
    for (int i = 0; i < 19; ++i) source += "#endif\n";                                // lines 25 to 43
    run(source);
    EXPECT_EQ(messages(), "G.H 1: #if/#ifdef のネストが深すぎます\nA.C 43: #if がありません\n");
    EXPECT_EQ(opens["G.H"], 3);
}

// __COUNTER__ in a guarded header counts once, with the one reading that
// takes the group.
TEST_F(IncludeGuardTest, CounterInAGuardedHeader) {
    ctx.extended.modern = true;
    file("C.H", "#ifndef C_H\n#define C_H\n#if __COUNTER__ == 0\n#warning first\n#endif\n#endif\n");
    EXPECT_EQ(run("#include \"C.H\"\n#include \"C.H\"\n#include \"C.H\"\n#if __COUNTER__ == 1\nok\n#endif\n"),
              "\n\n\n\nok\n\n");
    EXPECT_EQ(messages(), "C.H 4: 警告: #warning: first\n");
    EXPECT_EQ(opens["C.H"], 2);
}

// What one source found out holds for the later sources of the run, for
// the headers whose text the run keeps: the next source opens the header
// once, to read it while its guard is undefined, and passes over it after.
TEST_F(IncludeGuardTest, LaterSourcesOfTheRunKnowTheGuard) {
    file("G.H", "#ifndef G_H\n#define G_H\n#error read\n#endif\n");
    const std::string three = "#include \"G.H\"\n#include \"G.H\"\n#include \"G.H\"\n";
    file("A.C", three);
    file("B.C", three);
    platform::InputFolders folders;
    for (const bool kept : {true, false}) {
        opens.clear();
        preprocessor::GuardedHeaders run_guards;
        platform::TextCache cache;
        pp().set_input_opener([&](const std::string& path, platform::InputKind kind) {
            ++opens[path];
            return kept ? platform::InputFile::open(path, kind, folders, cache) : platform::InputFile::open(path, kind);
        });
        pp().set_guarded_headers(&run_guards);
        for (const char* source : {"A.C", "B.C"}) {
            run_existing(source);
            EXPECT_EQ(messages(), "G.H 3: #error: read\n") << source;
            EXPECT_EQ(records(), "1 1 G.H\n2 1 G.H\n3 1 G.H\n") << source;
        }
        EXPECT_EQ(opens["G.H"], kept ? 3 : 4) << kept;
    }
}

}  // namespace
}  // namespace quorix::test
