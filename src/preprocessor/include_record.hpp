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

// The lines of the main source that a skipped #if group left out, as
// ranges of line numbers (first and last, both in), in the order met.
// Lines of the work file are the source's own lines, so the numbers hold
// also after a #line directive.
struct SkippedRange {
    int first = 0;
    int last = 0;
};
using SkippedLines = std::vector<SkippedRange>;

}  // namespace quorix::preprocessor
