/*
 * Matches a name against a wild-card pattern in one loop without recursion, and cuts the folder
 * part off a pattern. The folder has to be removed before the match, since wildcard_match treats
 * '/' as an ordinary character.
 */
#include "platform/directory.hpp"

#include "platform/text_case.hpp"

namespace quorix::platform {

bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") pattern = "*";
    // Iterative match with one backtrack point for the last '*'.
    size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || ascii_lower(pattern[p]) == ascii_lower(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // The last '*' takes one more character and matching resumes after it: "*.c" on
            // "a.c.c" runs out of pattern at the second '.', backtracks and then matches to the
            // end.
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string_view pattern_folder(std::string_view core_pattern) {
    size_t cut = core_pattern.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string_view() : core_pattern.substr(0, cut + 1);
}

}  // namespace quorix::platform
