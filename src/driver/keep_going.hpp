// --keep-going: a source whose turn fails (a fatal preprocessor error, a
// source that cannot be opened, a listing that cannot be made) ends that
// source only.  Its message goes to the console as the run's end would
// show it and, with -E, as a line of its check report; nothing of it is
// merged into the run-wide tables, so the run-wide reports leave it out;
// the run goes on with the next source.  At the end one line tells how many
// sources failed and names the first, and the run's status is 1.
#pragma once

#include <string>

#include "driver/run_driver.hpp"
#include "driver/run_state.hpp"

namespace quorix::driver {

// The source's turn ended with the fatal message text.
void end_failed_source(RunState& run, const FoundSource& source, const std::string& output_base,
                       const std::string& text);

// After the closing texts: the summary line when sources failed.  Returns
// whether any did.
bool write_failure_summary(RunState& run);

}  // namespace quorix::driver
