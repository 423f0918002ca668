#include "platform/directory.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

TEST(Wildcards, MatchTable) {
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

TEST(DirectorySearch, RegularVisibleFilesInByteOrder) {
    test::TempDir dir(true);
    for (const char* name : {"b.c", "A.C", "a.c", "c.h", ".hidden.c", "src/x.c", "src/Y.C"}) test::write_file(name, "");
    std::filesystem::create_directory("dir.c");

    EXPECT_EQ(find_matching_files("*.c"), (std::vector<std::string>{"A.C", "a.c", "b.c"}));
    EXPECT_EQ(find_matching_files("src\\*.c"), (std::vector<std::string>{"Y.C", "x.c"}));
    EXPECT_EQ(find_matching_files("src/*.*"), (std::vector<std::string>{"Y.C", "x.c"}));
    EXPECT_EQ(find_matching_files("nothere.c"), std::vector<std::string>{});
    EXPECT_EQ(find_matching_files("missing\\*.c"), std::vector<std::string>{});
    EXPECT_EQ(find_matching_files("B.C"), std::vector<std::string>{"b.c"});
}

}  // namespace
}  // namespace quorix::platform
