/*
 * Pins name_hash to fixed results, from 0 for the empty name to bytes of 0xFF, so that changed
 * arithmetic shows up.
 */
#include "common/name_hash.hpp"

#include <gtest/gtest.h>

namespace quorix {
namespace {

TEST(NameHash, KnownValues) {
    EXPECT_EQ(name_hash("A"), 65);
    EXPECT_EQ(name_hash("AB"), 387);
    EXPECT_EQ(name_hash("defined"), 463);
    EXPECT_EQ(name_hash("__FILE__"), 156);
    EXPECT_EQ(name_hash(""), 0);
    EXPECT_EQ(name_hash("\xFF\xFF\xFF"), 509) << "bytes are unsigned, h kept to 16 bits";
}

}  // namespace
}  // namespace quorix
