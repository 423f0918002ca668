// Reading a list of source files (--files-from): one path per line, kept as
// written; empty lines, lines of blanks only and lines starting with ';'
// are skipped, and a carriage return before a line's end is dropped.
#pragma once

#include <string>
#include <vector>

namespace quorix::project {

// The paths listed in the file at path, or on standard input for "-", in
// list order.  A list that cannot be opened or read ends the run with a
// message that names it.
std::vector<std::string> read_file_list(const std::string& path);

}  // namespace quorix::project
