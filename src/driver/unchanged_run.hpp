// The run with --db that finds nothing changed since the run recorded in
// the project index (index/run_record.hpp): the same settings, arguments
// and folder, the same sources in the same order, every file read and
// every file written as they were.  It gives the recorded console bytes
// and exit status and writes nothing.  To know its sources it walks the
// arguments as a run does, on a state of its own with a silent console,
// without processing any source; whatever stops that walk (an error, a
// source list that cannot be read) leaves the work to the ordinary run,
// which tells it as always.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/extended_options.hpp"
#include "common/run_context.hpp"
#include "driver/run_driver.hpp"
#include "platform/console.hpp"

namespace quorix::driver {

// The exit status of the run recorded, its console bytes written to
// terminal; nullopt (and nothing written) when the run must be made.
std::optional<int> replay_unchanged_run(platform::ConsoleSink& terminal, const std::vector<std::string>& args,
                                        const ExtendedOptions& ahead);

// The key the stored results know the source by.
std::string stored_key(const FoundSource& source);

// The key of a run of ctx (its settings as the sources' results see them)
// with args over the sources of keys, in the folder the run is made in.
std::string key_of_run(const RunContext& ctx, const std::vector<std::string>& args,
                       const std::vector<std::string>& keys);

}  // namespace quorix::driver
