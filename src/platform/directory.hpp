// Directory search for file arguments.  A pattern splits at its last '/' or
// '\' into a directory (the current one when there is none) and a name
// pattern with the wild cards '*' (any run of characters, also none) and
// '?' (exactly one character); letters match without regard to case, and
// "*.*" matches every name, also one without a dot.  Only regular files
// whose names do not start with '.' are found, and the bare names come back
// in ascending byte order so that runs are reproducible.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorix::platform {

std::vector<std::string> find_matching_files(std::string_view core_pattern);

// The wild-card match of one name, as find_matching_files applies it.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace quorix::platform
