// The program's main line: defaults, banner, configuration, the walk over
// the arguments with the per-file pipeline, the run-wide reports and the
// closing texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "driver/prepared_source.hpp"
#include "driver/run_state.hpp"
#include "platform/console.hpp"
#include "project/source_settings.hpp"

namespace quorix::driver {

// Runs QUORIX with args[0] the program path.  Returns the exit status of a
// run that ends normally or after --help or --version (0), or after the
// help display of a start without arguments (1); fatal errors leave as
// FatalError.
int run_quorix(platform::ConsoleSink& console, const std::vector<std::string>& args);

// Walks args[1..]: options until a file argument has matched a file, then
// file patterns only; every file found goes through the pipeline.
void walk_arguments(RunState& run, const std::vector<std::string>& args);

// After the walk: every source of the --files-from list, then every source
// of the --compile-commands database, goes through the pipeline.
void process_listed_sources(RunState& run);

// The files a file argument matches, with the options of ctx: the names
// its pattern matches in its folder, or with --recursive the paths below
// it (platform::find_matching_files_below), relative to the folder.
std::vector<std::string> matching_files(RunState& run, const RunContext& ctx, const std::string& argument);

// What the English text of a run without sources names: the file
// arguments of args, none of which matched a file (and the -i folder they
// were looked for in), or that there were none.
std::string unmatched_arguments(const std::vector<std::string>& args, const std::string& input_path);

// output_path + found name, without the extension of its last component
// (from that component's last '.', when that '.' is not its first
// character).  Components are joined with '/'; each stays one component
// whatever bytes it holds (see platform::listed_file_path).
std::string make_output_base(const std::string& output_path, const std::string& found_name);

// A source of the run: the folder it is read from (in the program's form,
// ending with a separator, or empty), its name as the folder lists it, the
// name the console and the reports show (its name, or with --recursive,
// --files-from or --compile-commands its path, see project/source_names.hpp),
// and the settings it is preprocessed with.
struct FoundSource {
    std::string folder;
    std::string name;
    std::string shown;
    project::SourceSettings settings;
};

// What was preprocessed ahead for a source, asked for at its preprocessing
// step (it may have to wait for it); empty when nothing was.
using PreparedLookup = std::function<PreparedSource*()>;

// The per-file steps after the conditional-compilation listing.  With a
// prepared source, its work file and check report are written from what was
// preprocessed ahead, when that is complete and can be written.
void process_file(RunState& run, const FoundSource& source, const std::string& output_base,
                  const PreparedLookup& prepared);

// A source in its turn: its progress line, its report folder, the
// conditional-compilation listing and the per-file steps.
void process_found_source(RunState& run, const FoundSource& source, const std::string& output_base,
                          const PreparedLookup& prepared);

}  // namespace quorix::driver
