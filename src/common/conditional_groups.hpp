// The #if groups of one source as the conditional-compilation listing sees
// them: each group's opening line, its level, the lines of its #elif and
// #else, and the line of its #endif.  The listing records them when the run
// keeps them for its exports (--json); nothing else reads them.
#pragma once

#include <vector>

namespace quorix {

struct ConditionalGroup {
    int line = 0;               // the #if, #ifdef or #ifndef line
    int level = 0;              // 1 for a group at the outer level
    std::vector<int> branches;  // the #elif and #else lines, in order
    int end_line = 0;           // the #endif line; 0 when the source ends first
};

using ConditionalGroups = std::vector<ConditionalGroup>;

}  // namespace quorix
