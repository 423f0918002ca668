// What the host tells of a path that could not be used.  (Permissions are
// not looked at here: a test run as root may read and write anything.)
#include "platform/path_problem.hpp"

#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

TEST(PathProblem, ReadingWritingAndFolders) {
    test::TempDir dir;
    test::write_file(dir.path() / "a.c", "int a;\n");
    std::filesystem::create_directories(dir.path() / "sub");
    const std::string base = dir.path().string() + "/";

    EXPECT_EQ(reading_problem(base + "a.c"), PathProblem::None);
    EXPECT_EQ(reading_problem(base + "none.c"), PathProblem::Missing);
    EXPECT_EQ(reading_problem(base + "sub"), PathProblem::IsFolder);

    EXPECT_EQ(writing_problem(base + "new.c"), PathProblem::None);
    EXPECT_EQ(writing_problem(base + "sub"), PathProblem::IsFolder);
    EXPECT_EQ(writing_problem(base + "none/new.c"), PathProblem::FolderMissing);
    EXPECT_EQ(writing_problem(base + "a.c/new.c"), PathProblem::NotFolder);

    EXPECT_EQ(folder_problem(base + "sub\\"), PathProblem::None);
    EXPECT_EQ(folder_problem(base + "none\\"), PathProblem::Missing);
    EXPECT_EQ(folder_problem(base + "a.c\\"), PathProblem::NotFolder);
    EXPECT_EQ(folder_problem(""), PathProblem::None);  // the current folder
}

TEST(PathProblem, ShownPaths) {
    EXPECT_EQ(shown_path("out\\"), "out/");
    EXPECT_EQ(shown_path("out/\\"), "out/");
    EXPECT_EQ(shown_path("src\\a.c"), "src/a.c");
    EXPECT_EQ(shown_path("/"), "/");
}

}  // namespace
}  // namespace quorix::platform
