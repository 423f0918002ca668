// The figures of one function definition: its size, its nesting, its
// branching and its coupling, as docs/metrics.md defines them.  A record is
// a plain value: the walk of one work file makes the records of that file's
// definitions in definition order (body_counter.hpp), and the run appends
// the records of each source in file order.  Every figure but fan-in is
// known when the body ends; fan-in needs every source, and is set on the
// merged records by complete_fan_in (coupling.hpp).
#pragma once

#include <string>
#include <vector>

namespace quorix::metrics {

// The name of a called function as the extraction tells functions apart:
// local is set for a name that, under --modern, is the calling file's own
// function (declared static in it).
struct CalleeName {
    std::string name;
    bool local = false;
    bool operator==(const CalleeName&) const = default;
    auto operator<=>(const CalleeName&) const = default;
};

struct FunctionMetrics {
    std::string name;        // as the function analysis keeps it (31 characters at most)
    std::string file;        // the source as the reports show it
    bool file_local = false; // declared static (or after a static prototype in its file)
    bool own_scope = false;  // --modern: the function is its file's own, apart from others of its name
    int line = 0;            // the definition's line as the definition report gives it
    int first_line = 0;      // the line of the declaration's first name
    int last_line = 0;       // the line of the closing brace (the last line when the file ends first)
    int lines = 0;           // last_line - first_line + 1
    int statements = 0;      // ';' in the body outside parentheses
    int max_depth = 0;       // deepest brace level inside the body, the body's own braces being level 0
    int parameters = 0;      // the declarators of the parameter list
    int complexity = 1;      // 1 + if, for, while, case, &&, ||, ?
    int fan_in = 0;          // distinct functions whose bodies call this one
    int fan_out = 0;         // distinct functions this body calls
    int max_if_depth = 0;    // deepest nesting of #if groups that open inside the body
    // The distinct functions this body calls, sorted: what fan-in is
    // counted from.
    std::vector<CalleeName> callees;
};

// The records of a run (or of one source), in definition order.
using MetricsList = std::vector<FunctionMetrics>;

}  // namespace quorix::metrics
