// A name read from the input folder is one path component, whatever bytes
// it holds: the source is read under that name, and its reports are made
// in the output folder under that name, never somewhere its backslashes
// would point to.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {
namespace {

const std::string BANNER = "【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers\n\n";
const std::string RULE = std::string(79, '-') + "\n";

TEST(ListedNames, ReportsStayInTheOutputFolderUnderTheListedName) {
    // Each stem is a name a folder can hold: backslashes as an unpacked
    // archive may leave them, and a Shift-JIS character whose second byte
    // is '\'.
    const std::string stems[] = {"\\tmp\\x", "a\\..\\..\\..\\x", "\x95\x5c"};
    TempDir run;
    install_program(run.path(), default_test_config());
    fs::create_directory(run.path() / "out");
    for (const std::string& stem : stems) write_file(run.path() / (stem + ".c"), "int x;\n");

    RunResult result = run_program(run.path(), {"-n", "-m", "-E", "-oout", "*.c"});
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0) << result.console;
    for (const std::string& stem : stems) {
        std::string name = stem + ".c";  // shown right-aligned in 13 columns
        std::string shown = std::string(name.size() < 13 ? 13 - name.size() : 0, ' ') + name + "...";
        EXPECT_NE(result.console.find("　" + shown), std::string::npos) << stem;
    }

    std::set<std::string> made;
    for (const auto& entry : fs::recursive_directory_iterator(run.path()))
        if (!entry.is_directory()) made.insert(fs::relative(entry.path(), run.path()).string());
    std::set<std::string> expected = {"quorix", "QUORIX.CFG"};
    for (const std::string& stem : stems) {
        expected.insert(stem + ".c");
        for (const char* ext : {".NST", ".MCR", ".ERR"}) expected.insert("out/" + stem + ext);
    }
    EXPECT_EQ(made, expected);

    for (const std::string& stem : stems) {
        fs::path out = run.path() / "out";
        EXPECT_EQ(read_file(out / (stem + ".NST")),
                  BANNER + "★ネスト対応出力\n\n 行 ネスト 対応行　ソースリスト\n" + RULE + "   1: 0:      :\tint x;\n\n\n\n")
            << stem;
        EXPECT_EQ(read_file(out / (stem + ".MCR")),
                  BANNER + "★条件コンパイルネスト対応出力\n\n 行 ネスト 対応行　ソースリスト\n" + RULE +
                      "   1: 0:      :\tint x;\n\n\n")
            << stem;
        EXPECT_EQ(read_file(out / (stem + ".ERR")), BANNER + "★プリプロセスチェック出力\n" + RULE) << stem;
    }
}

}  // namespace
}  // namespace quorix::test
