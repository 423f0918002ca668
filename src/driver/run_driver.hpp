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

// What was made ahead for a source, asked for at its first step (it may
// have to wait for it); empty when nothing was.
using PreparedLookup = std::function<results::SourceResults*()>;

// The results of one source's turn: those made ahead, asked for at the
// first step that reads them (where the turn waits for its worker), else
// those the turn makes itself.
class TurnResults {
public:
    TurnResults(const PreparedLookup& lookup, const std::string& shown) : lookup_(lookup) { made_now_.shown = shown; }
    results::SourceResults& get() {
        if (!asked_) {
            asked_ = true;
            ahead_ = lookup_ ? lookup_() : nullptr;
        }
        return ahead_ != nullptr ? *ahead_ : made_now_;
    }
    // Whether the results were made ahead.
    bool prepared() {
        get();
        return ahead_ != nullptr;
    }

private:
    const PreparedLookup& lookup_;
    bool asked_ = false;
    results::SourceResults* ahead_ = nullptr;
    results::SourceResults made_now_;
};

// The per-file steps after the conditional-compilation listing, into the
// turn's results.  The files made ahead are written where they were made
// and can be written, and the analysis made ahead is used where its work
// file was; every other step is done now.
void process_file(RunState& run, const FoundSource& source, const std::string& output_base, TurnResults& turn);

// A source in its turn: its progress line, its report folder, the
// conditional-compilation listing, the per-file steps and the merge of its
// results into the run-wide tables.  With --keep-going a failure ends the
// source only (its results left out) and the run goes on.
void process_found_source(RunState& run, const FoundSource& source, const std::string& output_base,
                          const PreparedLookup& prepared);

}  // namespace quorix::driver
