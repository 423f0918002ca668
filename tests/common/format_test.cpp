// The appenders write exactly what the C library's printf writes for the
// same widths, which is how the reports lay out their columns.
#include "common/format.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace quorix::test {
namespace {

TEST(Format, AppendDecimalIsPrintfWithAWidth) {
    // The values sit around the edges of the widths: at width 4, 999 gets one blank, 9999 and -999
    // fill it exactly, and 10000 is written whole.
    const long long values[] = {0, 7, -7, 42, 999, 1000, 9999, 10000, -999, -1000, 123456789, INT_MAX, INT_MIN,
                                LLONG_MAX, LLONG_MIN};
    for (int width : {0, 1, 2, 4, 5, 11}) {
        for (long long v : values) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%*lld", width, v);
            // The leading "x" shows that the number is added behind the text already there.
            std::string out = "x";
            append_decimal(out, v, width);
            EXPECT_EQ(out, std::string("x") + expected) << v << " in " << width;
        }
    }
}

TEST(Format, AppendPaddedIsPrintfWithAWidth) {
    // "exactly_11c" fills width 11 with no padding. The last text has a NUL inside and needs its
    // length given to keep all five bytes.
    const std::string texts[] = {"", "a", "main.c", "exactly_11c", "longer_than_eleven.c", std::string("ab\0cd", 5)};
    for (int width : {0, 1, 11, 32}) {
        for (const std::string& t : texts) {
            for (bool right : {false, true}) {
                char expected[64];
                // c_str() makes printf stop at the NUL, so append_padded must write "ab" alone and
                // pad it as two characters.
                std::snprintf(expected, sizeof expected, right ? "%*s" : "%-*s", width, t.c_str());
                std::string out;
                append_padded(out, t, width, right);
                EXPECT_EQ(out, expected) << t << " in " << width;
            }
        }
    }
}

}  // namespace
}  // namespace quorix::test
