// Finding the next of a set of bytes: the same index wherever the byte
// stands, on either side of a sixteen-byte step, and the end when none.
#include "common/byte_scan.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

TEST(ByteScan, FirstOfTheSetFromAnyStart) {
    constexpr auto find = find_first_of_bytes<'*', '\n', 0x00, 0xFF>;
    for (const char stop : {'*', '\n', '\0', '\xff'}) {
        for (size_t at = 0; at < 40; ++at) {
            std::string text(40, 'a');
            text[at] = stop;
            text += "*";  // a later stop never counts
            for (size_t from = 0; from <= at; ++from) EXPECT_EQ(find(text, from), at) << at << " " << from;
            EXPECT_EQ(find(text, at + 1), 40u);
        }
    }
    const std::string plain(37, '\x7f');
    EXPECT_EQ(find(plain, 0), plain.size());
    EXPECT_EQ(find(plain, plain.size()), plain.size());
    EXPECT_EQ(find("", 0), 0u);
}

}  // namespace
}  // namespace quorix
