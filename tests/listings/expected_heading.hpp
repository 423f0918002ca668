// The opening lines that every listing report starts with, written out by
// hand for the listing tests.
#pragma once

#include <string>

namespace quorix::test {

inline std::string expected_banner() {
    return "【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers\n\n";
}

inline std::string expected_rule() { return std::string(79, '-'); }

// Banner, title, column heading and rule of the two nesting listings.
inline std::string expected_nesting_heading(const std::string& title) {
    return expected_banner() + title + "\n 行 ネスト 対応行　ソースリスト\n" + expected_rule() + "\n";
}

}  // namespace quorix::test
