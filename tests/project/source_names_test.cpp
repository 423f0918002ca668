#include "project/source_names.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.hpp"

namespace quorix::project {
namespace {

TEST(SourceNames, RelativeToTheInputFolderAndAlwaysInsideTheOutputFolder) {
    test::TempDir dir(true);
    const std::string here = std::filesystem::current_path().string();
    struct Row {
        std::string input_folder;
        std::string source;
        std::string shown;
    };
    const std::vector<Row> rows = {
        {"", "util.c", "util.c"},
        {"", "a/util.c", "a/util.c"},
        {"src/", "src/a/util.c", "a/util.c"},
        {"src", "src/./a/../b//util.c", "b/util.c"},
        {"./src/", here + "/src/x.c", "x.c"},
        // Outside the -i folder but inside the current one.
        {"src/", "other/x.c", "other/x.c"},
        {"", here + "/a/x.c", "a/x.c"},
        // Climbing out of the current folder: each ".." is "__".
        {"", "../x.c", "__/x.c"},
        {"", "../../up/x.c", "__/__/up/x.c"},
        {"", "src/../../x.c", "__/x.c"},
        {"../", "../x.c", "x.c"},
        // Absolute and elsewhere: below "_root".
        {"", "/usr/src/x.c", "_root/usr/src/x.c"},
        {"src/", "/x/../y/./z.c", "_root/y/z.c"},
        {"/", "/usr/src/x.c", "usr/src/x.c"},
        // Listed names keep their bytes.
        {"", "we\\ird/x.c", "we\\ird/x.c"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(shown_source_path(row.input_folder, row.source), row.shown) << row.input_folder << " " << row.source;
}

}  // namespace
}  // namespace quorix::project
