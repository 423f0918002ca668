// Headers opened through a run's text cache: read from disk once, shared
// afterwards; sources, unreadable files and texts beyond the budget are
// read afresh each time.
#include "platform/text_cache.hpp"

#include <gtest/gtest.h>

#include "platform/input_file.hpp"
#include "platform/input_folders.hpp"
#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

TEST(TextCache, HeaderIsReadOnceAndShared) {
    test::TempDir dir(true);
    test::write_file("h.h", "one\r\n");
    InputFolders folders;
    TextCache cache;
    auto first = InputFile::open("h.h", InputKind::Header, folders, cache);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->shared());
    // A change on disk is not seen again in the run.
    test::write_file("h.h", "two\n");
    auto second = InputFile::open("H.H", InputKind::Header, folders, cache);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->shared());
    EXPECT_EQ(second->text(), "one\n");
    EXPECT_EQ(second->text().data(), first->text().data());
    // Each open reads from its own position.
    EXPECT_EQ(first->get(), 'o');
    EXPECT_EQ(second->get(), 'o');
    // A source is read afresh.
    auto source = InputFile::open("h.h", InputKind::Source, folders, cache);
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->shared());
    EXPECT_EQ(source->text(), "two\n");
    EXPECT_FALSE(InputFile::open("none.h", InputKind::Header, folders, cache));
}

TEST(TextCache, KeepsWithinTheBudget) {
    TextCache cache(6);
    auto abc = std::make_shared<const std::string>("abc");
    EXPECT_EQ(cache.keep("a", abc), abc);
    EXPECT_EQ(cache.keep("a", std::make_shared<const std::string>("xyz")), abc) << "the first text stays";
    EXPECT_EQ(cache.keep("b", std::make_shared<const std::string>("defg")), nullptr);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_NE(cache.keep("c", std::make_shared<const std::string>("def")), nullptr);
    EXPECT_EQ(cache.find("a"), abc);

    test::TempDir dir(true);
    test::write_file("big.h", "too long\n");
    InputFolders folders;
    auto big = InputFile::open("big.h", InputKind::Header, folders, cache);
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->shared());
    EXPECT_EQ(big->text(), "too long\n");
}

TEST(TextCache, TakesAllItKeptAndStartsAgain) {
    TextCache cache(6);
    auto abc = std::make_shared<const std::string>("abc");
    cache.keep("a", abc);
    const std::unique_ptr<TextCache::Texts> taken = cache.take_all();
    ASSERT_EQ(taken->size(), 1u);
    EXPECT_EQ(taken->at("a"), abc);
    EXPECT_EQ(cache.find("a"), nullptr);
    auto full = std::make_shared<const std::string>("defghi");
    EXPECT_EQ(cache.keep("f", full), full) << "the whole budget is there again";
}

}  // namespace
}  // namespace quorix::platform
