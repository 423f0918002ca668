// Writing a whole file under a name anew: a file of an earlier run that
// holds the name is removed rather than cut short (the file system would
// write its old bytes out first), and in a fresh folder nothing is removed
// at all, so that making a file takes its folder's lock once.  The site
// writes its pages this way, many at once.
#pragma once

#include <string>
#include <string_view>

namespace quorix::platform {

// Makes the file path holding bytes; false when it cannot be made or written.
bool write_fresh_file(const std::string& path, std::string_view bytes);

}  // namespace quorix::platform
