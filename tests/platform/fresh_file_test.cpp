// A whole file written anew: made where nothing stands, an earlier file
// replaced by a new one (never cut short: a second name of the old file
// keeps its bytes), and a failure where no file can be made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fresh_file.hpp"

namespace quorix::platform {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class FreshFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorix_fresh_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FreshFile, MadeOrMadeAnew) {
    const fs::path page = dir_ / "page.html";
    ASSERT_TRUE(write_fresh_file(page.string(), "first"));
    EXPECT_EQ(bytes_of(page), "first");
    fs::create_hard_link(page, dir_ / "old.html");
    ASSERT_TRUE(write_fresh_file(page.string(), "second, longer"));
    EXPECT_EQ(bytes_of(page), "second, longer");
    EXPECT_EQ(bytes_of(dir_ / "old.html"), "first");
    ASSERT_TRUE(write_fresh_file(page.string(), ""));
    EXPECT_EQ(fs::file_size(page), 0u);
}

TEST_F(FreshFile, FailsWhereNoFileCanBeMade) {
    fs::create_directories(dir_ / "folder" / "inside");
    EXPECT_FALSE(write_fresh_file((dir_ / "folder").string(), "x"));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inside"));
    EXPECT_FALSE(write_fresh_file((dir_ / "missing" / "page.html").string(), "x"));
}

}  // namespace
}  // namespace quorix::platform
