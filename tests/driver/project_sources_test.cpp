// Which sources a run takes, in which order, under which names, and where
// their reports go: file arguments, --recursive, --files-from and
// --compile-commands, and the faults of a list or a database, which end the
// run before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/messages.hpp"
#include "driver/run_driver.hpp"
#include "support/test_support.hpp"

namespace quorix::driver {
namespace {

namespace fs = std::filesystem;

struct Row {
    std::vector<std::string> args;    // after the program name
    std::vector<std::string> shown;   // the names of the progress lines, in order
    std::set<std::string> outputs;    // the files under out/ afterwards
    std::string fatal = "<no fatal error>";
};

// The names the progress lines show, in order.
std::vector<std::string> shown_names(const std::string& console) {
    const std::string mark = "現在処理中のプログラム　";
    std::vector<std::string> names;
    for (size_t at = console.find(mark); at != std::string::npos; at = console.find(mark, at + 1)) {
        size_t from = console.find_first_not_of(' ', at + mark.size());
        names.push_back(console.substr(from, console.find("...", from) - from));
    }
    return names;
}

std::set<std::string> files_under(const fs::path& folder) {
    std::set<std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.insert(e.path().string());
    return files;
}

TEST(ProjectSources, EachWayOfNamingSourcesAndItsFaults) {
    test::TempDir dir(true);
    // The run stands in work/; other/ lies outside it.
    for (const char* name : {"work/a.c", "work/sub/b.c", "work/sub/deep/c.c", "work/.hidden/h.c", "other/x.c"})
        test::write_file(name, "int f(void)\n{\n}\n");
    const std::string other = (dir.path() / "other").string();
    test::write_file("work/QUORIX.CFG", "[keywords]\nint\nvoid\n");
    test::write_file("work/list.txt", "; listed\nsub/b.c\n./a.c\nnone.c\nsub\n\n../other/x.c\n" + other + "/x.c\n");
    test::write_file("work/comments.txt", "; nothing but comments\n");
    test::write_file("work/cc.json", R"([
  {"directory": ".", "file": "sub/b.c"},
  {"directory": "sub", "file": "../a.c", "command": "cc -DX -c ../a.c"},
  {"directory": ".", "file": "./sub/b.c"},
  {"directory": ".", "file": "gone.c"},
  {"directory": ")" + other + R"(", "file": "x.c"}
])");
    test::write_file("work/bad.json", "[{\"file\": \"a.c\"},]");
    test::write_file("work/nofile.json", "[{\"file\": \"a.c\"}, {\"directory\": \".\"}]");
    fs::current_path(dir.path() / "work");

    const std::string out_other = "out/_root" + other;
    const std::vector<Row> rows = {
        // Without the new options, today's names.
        {.args = {"*.c"}, .shown = {"a.c"}, .outputs = {"out/a.NST"}},
        {.args = {"sub/*.c"}, .shown = {"b.c"}, .outputs = {"out/b.NST"}},
        // Every folder below, in byte order of the path; hidden folders
        // are not entered.
        {.args = {"--recursive", "*.c"},
         .shown = {"a.c", "sub/b.c", "sub/deep/c.c"},
         .outputs = {"out/a.NST", "out/sub/b.NST", "out/sub/deep/c.NST"}},
        {.args = {"--recursive", "sub/*.c"},
         .shown = {"sub/b.c", "sub/deep/c.c"},
         .outputs = {"out/sub/b.NST", "out/sub/deep/c.NST"}},
        {.args = {"-isub/", "--recursive", "*.C"},
         .shown = {"b.c", "deep/c.c"},
         .outputs = {"out/b.NST", "out/deep/c.NST"}},
        // A match below closes the options like any match: -d is a file
        // name here, so no QUORIX.DEF.
        {.args = {"--recursive", "c.c", "-d"}, .shown = {"sub/deep/c.c"}, .outputs = {"out/sub/deep/c.NST"}},
        {.args = {"--recursive", "c.c", "--help"}, .shown = {"sub/deep/c.c"}, .outputs = {"out/sub/deep/c.NST"}},
        // The list after the file arguments, in its order; a path names one
        // file or nothing; paths outside the current folder stay inside the
        // output folder.
        {.args = {"--files-from=list.txt", "a.c"},
         .shown = {"a.c", "sub/b.c", "a.c", "__/other/x.c", "_root" + other + "/x.c"},
         .outputs = {"out/a.NST", "out/sub/b.NST", "out/__/other/x.NST", out_other + "/x.NST"}},
        // Relative paths are taken in the -i folder, absolute ones as they are.
        {.args = {"-isub/", "--files-from", "list.txt"},
         .shown = {"_root" + other + "/x.c"},
         .outputs = {out_other + "/x.NST"}},
        {.args = {"--files-from=comments.txt"}, .fatal = MessageTable[MSG_NO_INPUT_FILE]},
        {.args = {"--files-from=nolist.txt", "a.c"}, .fatal = "\n\nファイルリスト nolist.txt の読み込みに失敗しました"},
        // The database in its order, a file listed twice once, a missing
        // file passed over.
        {.args = {"--compile-commands=cc.json"},
         .shown = {"sub/b.c", "a.c", "_root" + other + "/x.c"},
         .outputs = {"out/sub/b.NST", "out/a.NST", out_other + "/x.NST"}},
        {.args = {"--compile-commands=bad.json", "a.c"},
         .fatal = "\n\nコンパイルデータベース bad.json の 1 行 18 桁目に JSON の誤りがあります"},
        {.args = {"--compile-commands=nofile.json"},
         .fatal = "\n\nコンパイルデータベース nofile.json の 2 番目の項目に \"file\" がありません"},
    };
    for (const Row& row : rows) {
        std::string args_text;
        for (const std::string& a : row.args) args_text += a + " ";
        SCOPED_TRACE(args_text);
        fs::remove_all("out");
        fs::create_directory("out");
        std::vector<std::string> args = {"./quorix", "-n", "-oout/"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        test::CaptureConsole console;
        EXPECT_EQ(test::fatal_text_of([&] { run_quorix(console, args); }), row.fatal);
        EXPECT_EQ(shown_names(console.text), row.shown);
        EXPECT_EQ(files_under("out"), row.outputs);
    }
}

}  // namespace
}  // namespace quorix::driver
