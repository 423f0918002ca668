// Command-line options: the start values of the run, the console banner
// and help text, and the application of one option argument.
#pragma once

#include <string>

#include "common/run_context.hpp"

namespace quorix::driver {

struct RunState;

// Gives RunOptions (all but work_directory), the function list and the
// argument walk their start values; the run-wide results of RunState start
// empty when it is made.
void set_defaults(RunState& run);

// Writes the banner; with only the program name on the command line it also
// writes the help lines and shows the cursor again, and returns false: the
// run then ends with exit status 1.
bool print_banner(platform::ConsoleSink& console, int word_count);

// Applies one argument that begins with '-'; errors end the run.
void parse_option_argument(RunState& run, const std::string& argument);

}  // namespace quorix::driver
