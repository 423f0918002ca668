/*
 * Checks how input files are found: matching names against wildcards, splitting the folder off a
 * pattern, and searching and resolving paths through an InputFolders object. The search tests
 * build a small tree in a temporary folder, then ask the object for matching names or for a path
 * as it is spelled on disk. The object remembers folder contents between calls, so the order of
 * steps matters: a file must stand before the first question about its folder to be seen.
 */
#include "platform/directory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/input_folders.hpp"
#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

using Names = std::vector<std::string>;

TEST(Wildcards, MatchTable) {
    // "*.*" also takes names without a dot, and "?" needs exactly one character, so "?.c" refuses
    // ".c". "*c" against "abcbc" makes the star try again, because the first "c" is not the end of
    // the name.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.c", "main.c", true},     {"*.C", "main.c", true},   {"*.c", "main.h", false},
        {"*", "README", true},       {"*.*", "MAKEFILE", true}, {"*.*", "a.b.c", true},
        {"?.c", "a.c", true},        {"?.c", "ab.c", false},    {"?.c", ".c", false},
        {"m*n.c", "main.c", true},   {"m*n.c", "mn.c", true},   {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},  {"MAIN.C", "main.c", true}, {"main.c", "main.cc", false},
        {"*c", "abcbc", true},       {"", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// The folder is everything up to and including the last separator of either kind, with its
// spelling unchanged; without a separator it is empty.
TEST(Wildcards, PatternFolder) {
    EXPECT_EQ(pattern_folder("*.c"), "");
    EXPECT_EQ(pattern_folder("src\\*.c"), "src\\");
    EXPECT_EQ(pattern_folder("../a/b/x.c"), "../a/b/");
    EXPECT_EQ(pattern_folder("in\\sub/x.c"), "in\\sub/");
}

TEST(DirectorySearch, RegularVisibleFilesInByteOrder) {
    test::TempDir dir(true);
    for (const char* name : {"b.c", "A.C", "a.c", "c.h", ".hidden.c", "src/x.c", "src/Y.C"}) test::write_file(name, "");
    // A folder whose name fits the pattern must not be listed. A link counts by what it leads to,
    // so link.c is found and dangling.c is not.
    std::filesystem::create_directory("dir.c");
    std::filesystem::create_symlink("b.c", "link.c");
    std::filesystem::create_symlink("nowhere", "dangling.c");

    InputFolders folders;
    // Byte order puts capitals first: "A.C" (0x41) comes before "a.c" (0x61).
    EXPECT_EQ(folders.find_matching_files("*.c"), (Names{"A.C", "a.c", "b.c", "link.c"}));
    EXPECT_EQ(folders.find_matching_files("src\\*.c"), (Names{"Y.C", "x.c"}));
    EXPECT_EQ(folders.find_matching_files("src/*.*"), (Names{"Y.C", "x.c"}));
    EXPECT_EQ(folders.find_matching_files("nothere.c"), Names{});
    EXPECT_EQ(folders.find_matching_files("missing\\*.c"), Names{});
    EXPECT_EQ(folders.find_matching_files("B.C"), Names{"b.c"});
    // Even a name without wildcards can give several files, since case is ignored.
    EXPECT_EQ(folders.find_matching_files("a.c"), (Names{"A.C", "a.c"}));
    EXPECT_EQ(folders.find_matching_files("dir.c"), Names{});
    EXPECT_EQ(folders.find_matching_files("src/"), Names{});
}

// A name read from a folder is one component: its backslashes are no
// separators, neither in the search nor when it is resolved.
TEST(DirectorySearch, NamesWithBackslashesAreOneComponent) {
    test::TempDir dir(true);
    const std::string sjis = "\x95\x5c.c";  // a Shift-JIS character whose second byte is '\'
    for (const std::string& name : {std::string("\\tmp\\x.c"), std::string("a\\..\\..\\x.c"), sjis})
        test::write_file(name, "");
    InputFolders folders;
    // The Shift-JIS name comes last because bytes compare as unsigned: 0x5c, then 0x61, then 0x95.
    EXPECT_EQ(folders.find_matching_files("*.c"), (Names{"\\tmp\\x.c", "a\\..\\..\\x.c", sjis}));
}

// Each folder is read once: what appears in it later is not seen, and a
// lookup that failed stays failed.
TEST(InputFolderMemory, EachFolderIsReadOnce) {
    test::TempDir dir(true);
    test::write_file("src/a.c", "");
    InputFolders folders;
    EXPECT_EQ(folders.find_matching_files("src/*.c"), Names{"a.c"});
    // Asked before b.c exists, so that the same question below shows the failure being remembered.
    EXPECT_FALSE(folders.resolve("SRC/B.C"));
    test::write_file("src/b.c", "");
    EXPECT_EQ(folders.find_matching_files("src/*.c"), Names{"a.c"});
    EXPECT_EQ(folders.find_matching_files("./src/*.c"), Names{"a.c"}) << "the same folder under another spelling";
    EXPECT_FALSE(folders.resolve("SRC/B.C"));
    EXPECT_EQ(folders.resolve("SRC/A.C"), "src/a.c");

    InputFolders fresh;
    EXPECT_EQ(fresh.find_matching_files("src/*.c"), (Names{"a.c", "b.c"}));
    EXPECT_EQ(fresh.resolve("SRC\\B.C"), "src/b.c");
}

TEST(InputFolderMemory, ResolvesWithoutRegardToCase) {
    test::TempDir dir(true);
    test::write_file("Sub/Main.C", "");
    test::write_file("Sub/main.c", "");
    InputFolders folders;
    // An exact spelling wins; otherwise the first match in byte order does, so "MAIN.C" gives
    // "Main.C" and not "main.c". A leading "./" is kept.
    struct Case {
        const char* core;
        std::optional<std::string> host;
    } cases[] = {
        {"Sub/Main.C", "Sub/Main.C"}, {"sub\\MAIN.C", "Sub/Main.C"}, {"sub/main.c", "Sub/main.c"},
        {"./sUb/mAiN.c", "./Sub/Main.C"}, {"sub/other.c", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(folders.resolve(c.core), c.host) << c.core;
}

// The workers of a run look up the same headers at once, most of them
// missing as written in all but one include folder: every thread gets the
// answers one thread alone gets, whatever the order of the lookups.
TEST(InputFolderMemory, LookupsFromManyThreadsAgree) {
    test::TempDir dir(true);
    test::write_file("inc/Sys/Types.h", "");
    test::write_file("inc/b.h", "");
    test::write_file("std/b.h", "");
    struct Case {
        const char* core;
        std::optional<std::string> host;
    } cases[] = {
        {"inc/sys/types.h", "inc/Sys/Types.h"}, {"inc/SYS/TYPES.H", "inc/Sys/Types.h"},
        {"inc/Sys/Types.h", "inc/Sys/Types.h"}, {"inc/sys/none.h", std::nullopt},
        {"inc/none/types.h", std::nullopt},     {"INC/B.H", "inc/b.h"},
        {"std/sys/types.h", std::nullopt},      {"Std/B.h", "std/b.h"},
    };
    constexpr std::size_t n = std::size(cases);
    InputFolders folders;
    // All slots exist before the threads start and each thread writes only its own row, so no lock
    // is needed here.
    std::vector<std::vector<std::optional<std::string>>> seen(8, std::vector<std::optional<std::string>>(n));
    {
        // Leaving this block joins the threads, so the results are complete before they are
        // compared.
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < seen.size(); ++t)
            threads.emplace_back([&, t] {
                for (std::size_t k = 0; k < n; ++k) {
                    // With n = 8, thread 0 goes 0, 1, ... 7 and thread 1 goes 6, 5, ... 0, 7.
                    const std::size_t i = t % 2 == 0 ? (k + t) % n : n - 1 - (k + t) % n;  // another order on each thread
                    seen[t][i] = folders.resolve(cases[i].core);
                }
            });
    }
    for (std::size_t t = 0; t < seen.size(); ++t)
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(seen[t][i], cases[i].host) << cases[i].core << " on thread " << t;
}

TEST(InputFolderMemory, TheWorkFileIsLeftOut) {
    test::TempDir dir(true);
    test::write_file("a.c", "");
    test::write_file("w/a.c", "");
    InputFolders folders;
    folders.leave_out("w\\QUORIX.TMP");
    test::write_file("w/QUORIX.TMP", "");
    EXPECT_EQ(folders.find_matching_files("w/*.*"), Names{"a.c"});
    // Also from a folder read before it was named.
    test::write_file("QUORIX.TMP", "");
    // Only the file in "w" has been left out so far, so the one of the same name here is still
    // listed.
    EXPECT_EQ(folders.find_matching_files("*.*"), (Names{"QUORIX.TMP", "a.c"}));
    folders.leave_out("QUORIX.TMP");
    EXPECT_EQ(folders.find_matching_files("*.*"), Names{"a.c"});
}

}  // namespace
}  // namespace quorix::platform
