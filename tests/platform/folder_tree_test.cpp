// The search through a folder tree, the lookup of one named file, and the
// folders made for reports in subfolders.
#include "platform/folder_tree.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.hpp"
#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(FolderTree, EveryFolderBelowInByteOrderOfThePath) {
    test::TempDir dir(true);
    for (const char* name : {"a.c", "b/a.c", "b/c/d.C", "b.c", "b/.hidden.c", ".git/x.c", "b/.cache/y.c", "e/f.h",
                             "outside/o.c", "a.c.d/z.c", "e/g/h/i/j.c", "QUORIX.TMP", "b/QUORIX.TMP"})
        test::write_file(name, "");
    fs::create_directory_symlink("outside", "b/linked");  // a link to a folder is not followed
    fs::create_symlink("../a.c", "e/file-link.c");        // a link to a file is a file
    fs::create_directory("e/folder.c");                   // a folder is no file

    InputFolders folders;
    // The left-out path names one file, not every file of that name, so "*.tmp" still finds the
    // QUORIX.TMP at the top.
    folders.leave_out("b\\QUORIX.TMP");
    struct Row {
        const char* pattern;
        Names found;
    };
    // A start folder that does not exist gives an empty list, the same as a pattern that matches
    // nothing.
    const std::vector<Row> rows = {
        // '.' (0x2E) sorts before '/' (0x2F): a.c before a.c.d/z.c before b/...
        {"*.c", {"a.c", "a.c.d/z.c", "b.c", "b/a.c", "b/c/d.C", "e/file-link.c", "e/g/h/i/j.c", "outside/o.c"}},
        {"b/*.c", {"a.c", "c/d.C"}},
        {"b\\c\\*.*", {"d.C"}},
        {"A.C", {"a.c", "b/a.c"}},
        {"*.h", {"e/f.h"}},
        {"*.tmp", {"QUORIX.TMP"}},
        {"none/*.c", {}},
        {"*.x", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(find_matching_files_below(folders, row.pattern), row.found) << row.pattern;
}

TEST(FolderTree, FolderNamesAreOneComponent) {
    test::TempDir dir(true);
    // A backslash is an ordinary character in a host file name, so this folder is a single level
    // called we\ird, beside the folder ird inside we.
    test::write_file("we\\ird/x.c", "");
    test::write_file("we/ird/y.c", "");
    InputFolders folders;
    // '/' (0x2F) sorts before '\' (0x5C), which puts we/ird first.
    EXPECT_EQ(find_matching_files_below(folders, "*.c"), (Names{"we/ird/y.c", "we\\ird/x.c"}));
    // In a pattern the backslash is a separator, so this search starts in we and does not reach
    // the folder we\ird.
    EXPECT_EQ(find_matching_files_below(folders, "we\\*.c"), Names{"ird/y.c"});
}

TEST(NamedFile, ExactNameFirstThenWithoutRegardToCase) {
    test::TempDir dir(true);
    for (const char* name : {"src/Util.c", "src/util.C", "src/UTIL.H", "src/*.c", "src/.hidden.c"}) test::write_file(name, "");
    fs::create_directory("src/dir.c");
    InputFolders folders;
    struct Row {
        const char* folder;
        const char* name;
        std::optional<std::string> found;
    };
    // "util.c" has no exact match and two candidates that differ in case; Util.c is expected, the
    // first in byte order. Wildcards are plain characters here: "?.c" does not find "*.c". A
    // hidden file is found when named in full, unlike in the search.
    const std::vector<Row> rows = {
        {"src\\", "util.C", "util.C"},   {"src/", "Util.c", "Util.c"},       {"src/", "util.c", "Util.c"},
        {"src/", "util.h", "UTIL.H"},    {"src/", "*.c", "*.c"},             {"src/", "?.c", std::nullopt},
        {"src/", ".hidden.c", ".hidden.c"}, {"src/", "dir.c", std::nullopt}, {"src/", "none.c", std::nullopt},
        {"none/", "util.c", std::nullopt}, {"src/", "", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(folders.find_named_file(row.folder, row.name), row.found) << row.name;
}

TEST(ReportFolders, MadeLevelByLevelInsideTheOutputFolder) {
    test::TempDir dir(true);
    fs::create_directory("out");
    // The backslash separates in the output folder but belongs to the name in the second argument,
    // so two levels are made: a, then b\c.
    EXPECT_TRUE(create_folders("out\\", "a/b\\c/"));
    EXPECT_TRUE(fs::is_directory("out/a/b\\c"));
    EXPECT_TRUE(create_folders("out\\", "a/b\\c/"));  // those that exist stay
    EXPECT_TRUE(create_folders("", "top/"));
    EXPECT_TRUE(fs::is_directory("top"));
    test::write_file("out/file", "");
    EXPECT_FALSE(fs::exists("out/file/x")) << "a file stays a file";
    create_folders("out\\", "file/x/");
    EXPECT_FALSE(fs::exists("out/file/x"));
    // The output folder itself must exist already; it is not made along with the levels below it.
    EXPECT_FALSE(create_folders("missing\\", "a/"));
}

}  // namespace
}  // namespace quorix::platform
