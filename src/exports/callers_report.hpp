// The callers report, combined_name + ".CLR" (--callers): for every function
// of the run that is defined or called, the calls that reach it, each with
// the file and line of the call and the function that makes it, and above
// them the callers of those callers, down to tree_depth levels: the call
// tree read upwards.  A caller already on the path is marked
// "  <リカーシブ>", one already expanded under the same function
// "  <↑参照>", as in the call tree.
//
//     《関数：report》
//          util.c:  14:report
//          main.c:  25:　└run  <main.c:23>
//          main.c:  18:　　　├main  <main.c:11>
//          main.c:  26:　　　└run  <main.c:23>  <リカーシブ>
//
// The first row is the function's definition place ("?" and 0 for one
// never defined); every further row is one call: its file and line, the
// tree prefix, the calling function and its definition place.
#pragma once

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"
#include "common/texts_ja.hpp"
#include "exports/call_graph.hpp"

namespace quorix::exports {

inline constexpr const char* CLR_OPEN_FAILURE = JAPANESE_TEXTS[TXT_CLR_OPEN_FAILURE];
inline constexpr const char* CALLERS_TITLE = JAPANESE_TEXTS[TXT_CALLERS_TITLE];
inline constexpr const char* CALLERS_PROGRESS = JAPANESE_TEXTS[TXT_CALLERS_PROGRESS];
inline constexpr const char* NO_CALLERS_TEXT = JAPANESE_TEXTS[TXT_NO_CALLERS];

// Writes the report when --callers is given; does nothing otherwise.
void write_callers_report(const RunContext& ctx, const CallGraph& graph);

}  // namespace quorix::exports
