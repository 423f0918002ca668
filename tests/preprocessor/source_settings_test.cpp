// A source read with settings of its own: the include search by folder
// kind, the macros set before it and the files forced in before its first
// line, none of which changes the work file's lines.
#include <string>
#include <vector>

#include "pp_fixture.hpp"
#include "project/source_settings.hpp"

namespace quorix::test {
namespace {

using preprocessor::IncludeRecord;
using project::SourceSettings;

MacroSetting define(const char* text) { return *parse_define(text); }
MacroSetting undefine(const char* name) { return *parse_undefine(name); }

class SourceSettingsTest : public PreprocessorTest {
protected:
    std::string run_with(const SourceSettings& settings, std::string_view source) {
        file("A.C", source);
        pp().preprocess_file("", "A.C", "QUORIX.TMP", "A", settings);
        return read_file(dir.path() / "QUORIX.TMP");
    }
    std::string records() {
        std::string out;
        for (const IncludeRecord& r : pp().include_list())
            out += std::to_string(r.line) + " " + std::to_string(r.level) + " " + r.file_name + "\n";
        return out;
    }
};

TEST_F(SourceSettingsTest, SearchOrderOfTheFolderKinds) {
    // Each folder holds h.h, which names its folder; the row takes the
    // folders before the expected one away, one after the other.
    ctx.include_paths = {"conf\\"};
    const SourceSettings settings{.quote_dirs = {"quote\\"},
                                  .include_dirs = {"inc1\\", "inc2\\"},
                                  .system_dirs = {"sys\\"},
                                  .after_dirs = {"after\\"}};
    struct Row {
        const char* folder;   // holds h.h, and so do the folders of the rows below
        const char* quoted;   // the message of #include "h.h"
        const char* bracketed;  // and of #include <h.h>
    };
    const std::vector<Row> rows = {
        {"quote", "quote\\h.h 1: #error: quote\n", "inc1\\h.h 1: #error: inc1\n"},
        {"inc1", "inc1\\h.h 1: #error: inc1\n", "inc1\\h.h 1: #error: inc1\n"},
        {"inc2", "inc2\\h.h 1: #error: inc2\n", "inc2\\h.h 1: #error: inc2\n"},
        {"sys", "sys\\h.h 1: #error: sys\n", "sys\\h.h 1: #error: sys\n"},
        // A configured folder's header is known by its name as written.
        {"conf", "h.h 1: #error: conf\n", "h.h 1: #error: conf\n"},
        {"after", "after\\h.h 1: #error: after\n", "after\\h.h 1: #error: after\n"},
    };
    for (const Row& row : rows) file(std::string(row.folder) + "/h.h", std::string("#error ") + row.folder + "\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        run_with(settings, "#include \"h.h\"\n");
        EXPECT_EQ(messages(), row.quoted);
        run_with(settings, "#include <h.h>\n");
        EXPECT_EQ(messages(), row.bracketed);
        std::filesystem::remove(dir.path() / row.folder / "h.h");
    }
}

TEST_F(SourceSettingsTest, IncluderFirstAndNoStandardDirs) {
    ctx.include_paths = {"conf\\"};
    file("src/h.h", "#error beside\n");
    file("inc/h.h", "#include \"g.h\"\n");
    file("inc/g.h", "#error g beside h\n");
    file("conf/c.h", "#error conf\n");
    SourceSettings settings{.include_dirs = {"inc\\"}};
    file("src/A.C", "#include \"h.h\"\n#include <h.h>\n#include <c.h>\n");
    pp().preprocess_file("src\\", "A.C", "QUORIX.TMP", "A", settings);
    // A header found in a search folder looks for its quoted includes
    // beside itself first.
    EXPECT_EQ(messages(), "src\\h.h 1: #error: beside\ninc\\g.h 1: #error: g beside h\nc.h 1: #error: conf\n");
    settings.no_standard_dirs = true;
    pp().preprocess_file("src\\", "A.C", "QUORIX.TMP", "A", settings);
    EXPECT_EQ(messages(),
              "src\\h.h 1: #error: beside\ninc\\g.h 1: #error: g beside h\nsrc\\A.C 3: ファイル c.h がオープンできません\n");
}

TEST_F(SourceSettingsTest, MacroSettingsInOrderAfterTheBuiltins) {
    const SourceSettings settings{.macros = {define("A"), define("B=2"), undefine("A"), define("F(x,y)=x+y"),
                                             define("E="), define("B=3"), define("__LINE__=7")}};
    // Each line feed of the source stays, each #error shows what is set.
    EXPECT_EQ(run_with(settings,
                       "#ifdef A\n#error A\n#endif\n#if B == 3 && F(1,2) == 3\n#error B F\n#endif\n"
                       "#ifdef E\n#error E\n#endif\n"),
              "\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(messages(),
              "<コマンドライン> 6: 警告: マクロ B が再定義されました\n"
              "<コマンドライン> 7: 警告: マクロ __LINE__ が再定義されました\n"
              "A.C 5: #error: B F\n"
              "A.C 8: #error: E\n");
}

TEST_F(SourceSettingsTest, ForcedIncludesBeforeTheFirstLine) {
    file("inc/pre.h", "#define PRE 1\n#include \"deep.h\"\n");
    file("inc/deep.h", "#define DEEP PRE\n");
    file("second.h", "#define SECOND 2\nint x;");  // no line feed at its end
    const SourceSettings settings{.include_dirs = {"inc\\"},
                                  .macros = {define("PRE=0")},
                                  .forced_includes = {"inc\\pre.h", "second.h"}};
    const std::string source = "/* first */\n#include \"deep.h\"\n#if DEEP + SECOND == 3\nyes\n#endif\n";
    const std::string work = run_with(settings, source);
    EXPECT_EQ(messages(), "inc\\pre.h 1: 警告: マクロ PRE が再定義されました\n");
    EXPECT_EQ(records(), "0 1 INC\\PRE.H\n2 2 DEEP.H\n0 1 SECOND.H\n2 1 DEEP.H\n");
    // The work file is the source's line for line, a column-1 comment on
    // the first line included.
    EXPECT_EQ(work, run("/* first */\n\n\nyes\n\n"));
}

TEST_F(SourceSettingsTest, ForcedIncludeInTheCompilersFolderFirst) {
    file("build/f.h", "#error build\n");
    file("inc/f.h", "#error inc\n");
    const SourceSettings settings{.include_dirs = {"inc\\"}, .forced_includes = {"f.h"}, .working_folder = "build\\"};
    run_with(settings, "x\n");
    EXPECT_EQ(messages(), "build\\f.h 1: #error: build\n");
    std::filesystem::remove(dir.path() / "build/f.h");
    run_with(settings, "x\n");
    EXPECT_EQ(messages(), "inc\\f.h 1: #error: inc\n");
    EXPECT_EQ(records(), "0 1 F.H\n");
}

TEST_F(SourceSettingsTest, ForcedIncludeMissingOrUnbalanced) {
    file("open.h", "#if 1\n");
    const SourceSettings settings{.forced_includes = {"none.h", "open.h"}};
    EXPECT_EQ(run_with(settings, "#endif\nx\n"), "\nx\n");
    EXPECT_EQ(messages(),
              "<コマンドライン> 1: ファイル none.h がオープンできません\n"
              "open.h 1: #endif がありません\n"
              "A.C 1: #if がありません\n");
    EXPECT_EQ(records(), "0 1 NONE.H\n0 1 OPEN.H\n");
}

// A compilation database is read as its compiler reads it: the host has
// no CLOCK device, so clock.c and clock.h are files like any other.
TEST_F(SourceSettingsTest, NoClockDeviceWhenReadAsTodaysCompilersRead) {
    ctx.extended.modern = true;
    file("clock.h", "#error clock.h\n");
    run("#include \"clock.h\"\n", "CLOCK.C");
    EXPECT_EQ(messages(), "clock.h 1: #error: clock.h\n");
}

}  // namespace
}  // namespace quorix::test
