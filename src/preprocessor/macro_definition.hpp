// The #define directives met while one source file is preprocessed, in the
// order met, for the project index (--db).  A definition names its file by
// where it stands in the include tree: the number of #include records made
// before it and the depth of open files, so the file is the source itself
// at depth 1 and otherwise the file opened by the last earlier record of
// the level below (see index/source_capture.cpp).  Definitions the source's
// settings make before its first line are not recorded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorix::preprocessor {

struct MacroDefinition {
    std::string name;
    int line = 0;                // the line of the #define in its file
    int depth = 0;               // open files at the directive: 1 in the main source
    std::size_t includes_before = 0;  // #include records made before it
};

using MacroDefinitionList = std::vector<MacroDefinition>;

}  // namespace quorix::preprocessor
