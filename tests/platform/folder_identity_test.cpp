// Every way of naming a folder gives one identity, also for a folder that
// does not exist yet; and a folder is within another by whole components.
#include "platform/folder_identity.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

namespace fs = std::filesystem;

TEST(FolderIdentity, EveryNameOfAFolderGivesOneIdentity) {
    test::TempDir dir(true);
    fs::create_directories("out/sub");
    fs::create_directory_symlink("out", "link");
    const std::string out = fs::canonical("out").string();
    const std::string absolute = (fs::current_path() / "out/").string();
    for (const std::string& name : {std::string("out"), std::string("out/"), std::string("./out/"),
                                    std::string("out/sub/.."), std::string("link/"), absolute})
        EXPECT_EQ(folder_identity(name), out) << name;
    EXPECT_EQ(folder_identity(""), fs::canonical(".").string());
    // Not made yet: the folder above it that exists, and the rest.
    EXPECT_EQ(folder_identity("link/new/deeper/"), out + "/new/deeper");
    EXPECT_EQ(folder_identity("/"), "/");
}

TEST(FolderIdentity, WithinByWholeComponents) {
    EXPECT_TRUE(folder_within("/a/out", "/a/out"));
    EXPECT_TRUE(folder_within("/a/out/sub", "/a/out"));
    EXPECT_TRUE(folder_within("/a", "/"));
    EXPECT_FALSE(folder_within("/a/outer", "/a/out"));
    EXPECT_FALSE(folder_within("/a", "/a/out"));
    EXPECT_FALSE(folder_within("/a", ""));
}

}  // namespace
}  // namespace quorix::platform
