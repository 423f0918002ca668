/*
 * Checks how a compilation database becomes a list of compile entries: JSON text is written to
 * build/compile_commands.json, read back, and the paths, arguments and settings of the entries are
 * compared. One helper does the writing and reading and hands back the fatal text beside the
 * entries, so good and faulty databases take the same way. Its path is relative, so a
 * TempDir(true) must be alive before it is called. The sources that the entries name are not
 * created; their paths are handled as text.
 */
#include "project/compile_commands.hpp"

#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace quorix::project {
namespace {

// The result comes in two parts: fatal receives the text of the fatal error, or "<no fatal error>"
// when the read went through. The list is assigned inside the lambda, so a read that ends early
// leaves it empty.
std::vector<CompileEntry> read_database(const std::string& json, std::string& fatal) {
    test::write_file("build/compile_commands.json", json);
    std::vector<CompileEntry> entries;
    fatal = test::fatal_text_of([&] { entries = read_compile_commands("build/compile_commands.json"); });
    return entries;
}

// Text with every "@ROOT@" replaced by root.
std::string with_root(std::string text, const std::string& root) {
    // The search goes on behind the inserted root, so a root that itself held the marker could not
    // make the loop run forever. The 6 below is the marker's length.
    for (size_t at = text.find("@ROOT@"); at != std::string::npos; at = text.find("@ROOT@", at + root.size()))
        text.replace(at, 6, root);
    return text;
}

// The four entries differ in form: a command string, an arguments array with a command beside it,
// a relative directory, and a file name alone.
TEST(CompileCommands, EntriesInDatabaseOrderWithTheirFlags) {
    test::TempDir dir(true);
    // An absolute directory: the kernel tree in the temporary folder.
    const std::string root = dir.path().string() + "/linux";
    std::string fatal;
    auto entries = read_database(with_root(R"([
  {"directory": "@ROOT@", "file": "mm/page_alloc.c",
   "command": "gcc -Wp,-MMD,mm/.page_alloc.o.d -nostdinc -I./arch/x86/include -I ./include -include ./include/linux/kconfig.h -D__KERNEL__ -DKBUILD_MODNAME='\"page_alloc\"' -c -o mm/page_alloc.o mm/page_alloc.c"},
  {"directory": "@ROOT@", "file": "@ROOT@/kernel/fork.c",
   "arguments": ["gcc", "-Iinclude", "-DX=\"a b\"", "-c", "kernel/fork.c"],
   "command": "ignored when arguments are there -DIGNORED", "output": "kernel/fork.o"},
  {"directory": "src", "file": "../lib/util.c", "arguments": ["cc", "-I", "inc"]},
  {"file": "main.c"}
])", root), fatal);
    ASSERT_EQ(fatal, "<no fatal error>");
    // ASSERT rather than EXPECT, since the lines below index the list up to entries[3].
    ASSERT_EQ(entries.size(), 4u);

    const CompileEntry& a = entries[0];
    // The index counts from 1, as the fault messages do.
    EXPECT_EQ(a.index, 1);
    EXPECT_EQ(a.directory, root);
    EXPECT_EQ(a.file, root + "/mm/page_alloc.c");
    // An option and its separate value count as two arguments: "-I ./include" and "-include
    // ./include/linux/kconfig.h" take four of the 14.
    EXPECT_EQ(a.arguments.size(), 14u);
    // Two layers of quoting come off: JSON turns \" into a plain quote, then splitting the command
    // removes the single quotes. The double quotes inside them stay and belong to the macro's
    // value.
    EXPECT_EQ(a.arguments[9], "-DKBUILD_MODNAME=\"page_alloc\"");
    EXPECT_EQ(a.settings.source, a.file);
    EXPECT_TRUE(a.settings.no_standard_dirs);
    // The attached and the separate form of -I land in one list in command order, made absolute,
    // without their "./" and with a slash at the end.
    EXPECT_EQ(a.settings.include_dirs,
              (std::vector<std::string>{root + "/arch/x86/include/", root + "/include/"}));
    // Unlike the include folders, a forced include keeps its name as written; the working folder
    // is handed over beside it for the search.
    EXPECT_EQ(a.settings.forced_includes, std::vector<std::string>{"./include/linux/kconfig.h"});
    EXPECT_EQ(a.settings.working_folder, root + "/");
    ASSERT_EQ(a.settings.macros.size(), 2u);
    // A -D without a value defines the macro as 1.
    EXPECT_EQ(a.settings.macros[0].directive_text(), "__KERNEL__ 1");
    EXPECT_EQ(a.settings.macros[1].directive_text(), "KBUILD_MODNAME \"page_alloc\"");

    const CompileEntry& b = entries[1];
    // A file that is already absolute is not joined to the directory.
    EXPECT_EQ(b.file, root + "/kernel/fork.c");
    // An arguments array is taken as it stands, with no shell quoting removed, so the quotes
    // around a b survive. It wins over the command, which is why IGNORED is missing from the
    // macros below.
    EXPECT_EQ(b.arguments, (std::vector<std::string>{"gcc", "-Iinclude", "-DX=\"a b\"", "-c", "kernel/fork.c"}));
    ASSERT_EQ(b.settings.macros.size(), 1u);
    EXPECT_EQ(b.settings.macros[0].value, "\"a b\"");

    // A relative directory belongs to the database's folder; missing, it is that folder.
    const CompileEntry& c = entries[2];
    EXPECT_EQ(c.directory, "build/src");
    // build/src/../lib/util.c with its ".." resolved.
    EXPECT_EQ(c.file, "build/lib/util.c");
    EXPECT_EQ(c.settings.include_dirs, std::vector<std::string>{"build/src/inc/"});
    EXPECT_EQ(entries[3].directory, "build");
    EXPECT_EQ(entries[3].file, "build/main.c");
    // An entry with neither arguments nor command is accepted and simply has no arguments.
    EXPECT_TRUE(entries[3].arguments.empty());
    EXPECT_EQ(entries[3].index, 4);
}

// Files are compared by resolved path: /p/sub/../a.c is entry 1 again and /p/./b.c is entry 2.
// Entry 6 reaches build/c.c through a relative directory and still matches the absolute path of
// entry 5. B.c differs from b.c by case and stays.
TEST(CompileCommands, AFileListedTwiceIsKeptOnceInItsFirstPlace) {
    test::TempDir dir(true);
    const std::string here = dir.path().string();
    std::string fatal;
    auto entries = read_database(R"([
  {"directory": "/p", "file": "a.c", "arguments": ["cc", "-DFIRST"]},
  {"directory": "/p", "file": "b.c", "arguments": ["cc"]},
  {"directory": "/p/sub", "file": "../a.c", "arguments": ["cc", "-DSECOND"]},
  {"directory": "/p", "file": "./b.c", "arguments": ["cc"]},
  {"directory": ")" + here + R"(/build", "file": "c.c"},
  {"directory": ".", "file": "c.c"},
  {"directory": "/p", "file": "B.c"}
])", fatal);
    ASSERT_EQ(fatal, "<no fatal error>");
    std::vector<std::string> files;
    // The index is the place in the database, dropped entries included, so the list runs 1, 2, 5,
    // 7.
    for (const CompileEntry& e : entries) files.push_back(e.file + " #" + std::to_string(e.index));
    EXPECT_EQ(files, (std::vector<std::string>{"/p/a.c #1", "/p/b.c #2", here + "/build/c.c #5", "/p/B.c #7"}));
    // The settings are those of the first listing too; SECOND is not merged in.
    EXPECT_EQ(entries[0].settings.macros[0].name, "FIRST");
}

// Lines, columns and entries count from 1. In the first row the stray "x" spans columns 17 to 19
// and the message gives its end. An empty "file" is reported like a missing one, and a -D with a
// separate value is shown joined, as -D=1.
TEST(CompileCommands, FaultsNameTheDatabaseAndTheEntry) {
    struct Row {
        const char* json;
        const char* message;  // after "\n\nコンパイルデータベース build/compile_commands.json "
    } rows[] = {
        {"[{\"file\": \"a.c\"},\n {\"file\": \"b.c\" \"x\"}]", "の 2 行 19 桁目に JSON の誤りがあります"},
        {"", "の 1 行 1 桁目に JSON の誤りがあります"},
        {"[\n", "の 2 行 1 桁目に JSON の誤りがあります"},
        {"{\"file\": \"a.c\"}", "が項目の配列ではありません"},
        {"[{\"file\": \"a.c\"}, {\"directory\": \"/p\", \"command\": \"cc b.c\"}]", "の 2 番目の項目に \"file\" がありません"},
        {"[{\"file\": \"\"}]", "の 1 番目の項目に \"file\" がありません"},
        {"[{\"file\": 3}]", "の 1 番目の項目の \"file\" が文字列ではありません"},
        {"[{\"file\": \"a.c\", \"directory\": null}]", "の 1 番目の項目の \"directory\" が文字列ではありません"},
        {"[\"cc a.c\"]", "の 1 番目の項目がオブジェクトではありません"},
        {"[{\"file\": \"a.c\", \"arguments\": \"cc a.c\"}]", "の 1 番目の項目の \"arguments\" が文字列の配列ではありません"},
        {"[{\"file\": \"a.c\", \"arguments\": [\"cc\", 1]}]", "の 1 番目の項目の \"arguments\" が文字列の配列ではありません"},
        {"[{\"file\": \"a.c\", \"command\": [\"cc\"]}]", "の 1 番目の項目の \"command\" が文字列ではありません"},
        {"[{\"file\": \"a.c\", \"command\": \"cc -DX='a\"}]", "の 1 番目の項目の \"command\" で引用符が閉じていません"},
        {"[{\"file\": \"a.c\", \"command\": \"cc -I\"}]", "の 1 番目の項目の -I の後に値がありません"},
        {"[{\"file\": \"a.c\", \"arguments\": [\"cc\", \"-D\", \"=1\"]}]",
         "の 1 番目の項目の -D=1 はマクロの指定として誤りがあります"},
    };
    test::TempDir dir(true);
    for (const Row& row : rows) {
        std::string fatal;
        // The returned list is ignored, as the message is what counts; each row overwrites the
        // database of the row before.
        read_database(row.json, fatal);
        EXPECT_EQ(fatal, std::string("\n\nコンパイルデータベース build/compile_commands.json ") + row.message) << row.json;
    }
    EXPECT_EQ(test::fatal_text_of([] { read_compile_commands("nothere.json"); }),
              "\n\nコンパイルデータベース nothere.json のオープンに失敗しました");
}

TEST(CompileCommands, AnEmptyDatabaseHasNoEntries) {
    test::TempDir dir(true);
    std::string fatal;
    // Blanks and a CR LF around the brackets are allowed. An empty array is a valid database,
    // while the empty text among the faults above is a JSON error.
    EXPECT_TRUE(read_database(" [ ] \r\n", fatal).empty());
    EXPECT_EQ(fatal, "<no fatal error>");
}

}  // namespace
}  // namespace quorix::project
