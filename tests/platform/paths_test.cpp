#include "platform/paths.hpp"

#include <string>

#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

// A package's configuration lives in /etc, any other prefix keeps its own.
TEST(InstalledConfigFolder, FollowsThePrefixOfTheBinFolder) {
    struct Row {
        const char* executable_folder;
        const char* config_folder;
    } rows[] = {
        {"/usr/bin/", "/etc/quorix/"},
        {"/bin/", "/etc/quorix/"},
        {"/usr/local/bin/", "/usr/local/etc/quorix/"},
        {"/opt/quorix/bin/", "/opt/quorix/etc/quorix/"},
        {"/home/u/.local/bin/", "/home/u/.local/etc/quorix/"},
        // Not an installed program: a build tree, a folder merely ending in "bin".
        {"/src/quorix/build/", ""},
        {"/opt/sbin/", ""},
        {"/usr/bin/x/", ""},
        {"bin/", ""},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(installed_config_folder(row.executable_folder), row.config_folder) << row.executable_folder;
}

// The test tells what comparing with host_path's answer tells.
TEST(IsHostPathOf, AnswersAsHostPathDoes) {
    const std::string listed = listed_file_path("src\\", "a\\b.c");
    const struct Row {
        std::string core;
        std::string host;
    } rows[] = {
        {"inc\\a.h", "inc/a.h"}, {"inc/a.h", "inc/a.h"},   {"inc\\a.h", "inc\\a.h"}, {"inc\\a.h", "inc/a.hh"},
        {"inc\\a.h", "inc/a"},   {"", ""},                 {"", "a"},                {listed, host_path(listed)},
        {listed, "src/a/b.c"},  {listed, listed.substr(1)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(is_host_path_of(row.core, row.host), host_path(row.core) == row.host) << row.core << " " << row.host;
}

TEST(PathExists, AnyKindOfEntry) {
    test::TempDir dir(true);
    test::write_file("file", "x");
    std::filesystem::create_directory("folder");
    EXPECT_TRUE(path_exists("file"));
    EXPECT_TRUE(path_exists("folder"));
    EXPECT_TRUE(path_exists("folder\\..\\file"));
    EXPECT_FALSE(path_exists("missing"));
}

}  // namespace
}  // namespace quorix::platform
