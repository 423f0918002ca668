// Command-line options: the start values of the run, the console banner
// and help text, the application of one option argument (classic letters
// or a long option), and the look ahead at the options that act before the
// configuration is read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/run_context.hpp"
#include "common/texts_ja.hpp"

namespace quorix::driver {

struct RunState;

// Gives RunOptions (all but work_directory), the long options' settings,
// the function list and the argument walk their start values; the run-wide results of RunState start
// empty when it is made.
void set_defaults(RunState& run);

// Writes the banner; with only the program name on the command line it also
// writes the help lines and shows the cursor again, and returns false: the
// run then ends with exit status 1.  The texts are those of the run's
// language.
bool print_banner(platform::ConsoleSink& console, int word_count, const TextTable& texts = JAPANESE_TEXTS);

// Applies one argument that begins with '-'; errors end the run.
void parse_option_argument(RunState& run, const std::string& argument);

// Applies the option argument args[index]: a long option when it begins
// with "--", else the classic letters.  Returns how many arguments it used
// (2 for a long option whose value is the next argument, else 1).
size_t apply_option(RunState& run, const std::vector<std::string>& args, size_t index);

// Whether a file argument matches a file, with the options applied so far;
// the same search as the argument walk's.
using FileArgumentMatches = std::function<bool(const RunContext& ctx, const std::string& argument)>;

// What the options that act before the banner and the configuration ask
// for (--help, --version, --config), decided by the rule of the walk: the
// arguments are walked in order on a scratch copy of the run, an argument
// that begins with '-' is an option until a file argument has matched a
// file.  The look ahead stops at the first --help or --version, at the
// first match, and at an argument the walk would refuse (the walk then
// ends there with its error, after the configuration).  It writes nothing,
// reads no function list and ends no run; the settings it returns are those
// of the options it went over.
ExtendedOptions scan_options_ahead(const std::vector<std::string>& args, const FileArgumentMatches& matches);

}  // namespace quorix::driver
