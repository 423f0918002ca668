/*
 * Checks that host paths are joined, split and made absolute in one normal form, without "."
 * parts, doubled slashes or a slash at the end.
 */
#include "platform/host_path_forms.hpp"

#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

// An absolute path ignores the folder. In "build" with "../../up.c" the first ".." cancels build
// and the second stays, giving "../up.c"; at the root a ".." has nothing to remove and disappears.
TEST(HostPathForms, JoinedInNormalForm) {
    struct Row {
        const char* folder;
        const char* path;
        const char* joined;
    } rows[] = {
        {"/p", "a.c", "/p/a.c"},          {"/p/", "./a.c", "/p/a.c"},     {"/p/sub", "../a.c", "/p/a.c"},
        {"/p", "/abs/./x.c", "/abs/x.c"}, {"", "a//b/./c.c", "a/b/c.c"},  {"rel", "inc/", "rel/inc"},
        {"/p", "", "/p"},                 {"/p", ".", "/p"},              {"/", "..", "/"},
        {"build", "../../up.c", "../up.c"},
    };
    for (const Row& row : rows) EXPECT_EQ(join_host_path(row.folder, row.path), row.joined) << row.folder << " " << row.path;
    EXPECT_EQ(host_parent_folder("build/compile_commands.json"), "build");
    EXPECT_EQ(host_parent_folder("compile_commands.json"), "");
    EXPECT_EQ(host_parent_folder("/cc.json"), "/");
}

TEST(HostPathForms, AbsoluteAgainstTheCurrentFolder) {
    test::TempDir dir(true);
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(absolute_host_path("a/../b.c"), here + "/b.c");
    EXPECT_EQ(absolute_host_path("/x/./y"), "/x/y");
}

}  // namespace
}  // namespace quorix::platform
