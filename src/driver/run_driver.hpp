// The program's main line: defaults, banner, configuration, the walk over
// the arguments with the per-file pipeline, the run-wide reports and the
// closing texts.
#pragma once

#include <string>
#include <vector>

#include "driver/run_state.hpp"
#include "platform/console.hpp"

namespace quorix::driver {

// Runs QUORIX with args[0] the program path.  Returns the exit status of a
// run that ends normally or after --help or --version (0), or after the
// help display of a start without arguments (1); fatal errors leave as
// FatalError.
int run_quorix(platform::ConsoleSink& console, const std::vector<std::string>& args);

// Walks args[1..]: options until a file argument has matched a file, then
// file patterns only; every file found goes through the pipeline.
void walk_arguments(RunState& run, const std::vector<std::string>& args);

// output_path + found name, without the found name's extension (from its
// last '.', when that '.' is not its first character); the name stays one
// component (see platform::listed_file_path).
std::string make_output_base(const std::string& output_path, const std::string& found_name);

// The per-file steps after the conditional-compilation listing, for the
// file found_name found in source_folder.
void process_file(RunState& run, const std::string& source_folder, const std::string& found_name,
                  const std::string& output_base);

}  // namespace quorix::driver
