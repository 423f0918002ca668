// The record of the #include directives met while one source file is
// preprocessed, in the order they were met: the pre-order of the include
// tree.  A record's children are the records right after it with a higher
// level.  The include tree listing reads the list and then empties it.
#pragma once

#include <string>
#include <vector>

namespace quorix::preprocessor {

struct IncludeRecord {
    int line = 0;           // line of the #include in the file that holds it
    int level = 0;          // open files when it was read: 1 in the main source
    std::string file_name;  // the name as written, ASCII letters in upper case
    std::string found_path;  // the path the file was found under; empty when it was not found
};

using IncludeList = std::vector<IncludeRecord>;

}  // namespace quorix::preprocessor
