// The identifiers table's line lists: a round trip over distances that need
// one to five bytes, and bytes that end inside a number.
#include <gtest/gtest.h>

#include <climits>

#include "index/line_list.hpp"

namespace quorix::index {
namespace {

TEST(LineList, RoundTripsAscendingLines) {
    const std::vector<int> lines{1, 2, 127, 128, 300, 16384 + 300, 2'000'000, INT_MAX};
    EXPECT_EQ(decode_lines(encode_lines(lines)), lines);
    EXPECT_EQ(encode_lines({1, 2, 3}), std::string("\x01\x01\x01", 3));
    EXPECT_TRUE(decode_lines("").empty());
}

TEST(LineList, DamagedBytesEndTheList) {
    EXPECT_EQ(decode_lines(std::string("\x05\x80", 2)), std::vector<int>{5});
    // Five continuation bytes: no number is that long.
    EXPECT_EQ(decode_lines(std::string("\x02\xff\xff\xff\xff\xff\x01", 7)), std::vector<int>{2});
    // Past INT_MAX.
    EXPECT_EQ(decode_lines(encode_lines({INT_MAX}) + std::string("\x05", 1)), std::vector<int>{INT_MAX});
}

}  // namespace
}  // namespace quorix::index
