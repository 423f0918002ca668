// The wild cards of file arguments.  A pattern splits at its last '/' or
// '\' into a folder (the current one when there is none) and a name
// pattern with the wild cards '*' (any run of characters, also none) and
// '?' (exactly one character); letters match without regard to case, and
// "*.*" matches every name, also one without a dot.  The search itself
// (regular files whose names do not start with '.', in ascending byte
// order) is InputFolders::find_matching_files.
#pragma once

#include <string_view>

namespace quorix::platform {

// The wild-card match of one name.
bool wildcard_match(std::string_view pattern, std::string_view name);

// The folder part of a pattern: up to and including its last '/' or '\';
// empty when it has none.
std::string_view pattern_folder(std::string_view core_pattern);

}  // namespace quorix::platform
