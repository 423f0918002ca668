#include "platform/new_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

// A made file takes a free name whole; a taken name keeps its file, and
// the made one is gone either way.
TEST(NewFile, TakesOnlyAFreeName) {
    test::TempDir dir;
    const std::string path = dir.file("index.db");
    const std::string made = private_sibling_name(path);
    EXPECT_NE(made, path);
    test::write_file(made, "first");
    EXPECT_EQ(place_new_file(made, path), PlaceResult::Placed);
    EXPECT_EQ(test::read_file(path), "first");
    EXPECT_FALSE(std::filesystem::exists(made));

    test::write_file(made, "second");
    EXPECT_EQ(place_new_file(made, path), PlaceResult::NameTaken);
    EXPECT_EQ(test::read_file(path), "first");
    EXPECT_EQ(test::read_file(made), "second");
}

TEST(NewFile, NothingMadeIsAFailure) {
    test::TempDir dir;
    EXPECT_EQ(place_new_file(dir.file("missing"), dir.file("index.db")), PlaceResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(dir.file("index.db")));
}

// A file is synced where it is; a name left by an earlier run is removed,
// and no name is no fault.
TEST(NewFile, SyncsAndRemovesWhatIsThere) {
    test::TempDir dir;
    const std::string path = dir.file("index.db.new-1");
    EXPECT_FALSE(sync_file(path));
    test::write_file(path, "left");
    EXPECT_TRUE(sync_file(path));
    EXPECT_EQ(test::read_file(path), "left");
    remove_if_present(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    remove_if_present(path);
}

}  // namespace
}  // namespace quorix::platform
