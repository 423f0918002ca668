// A source made ahead of its turn on a worker: every per-file step that
// reads only the source and its work file runs as it would in the source's
// turn, into the source's results (results/source_results.hpp) in memory.
// The conditional-compilation listing reads the source (on a thread of its
// own beside the preprocessor when the source is large); the preprocessor
// reads through the run's shared inputs and makes its work file and check
// report; the include tree listing is made from the include list; and the
// steps that each read the work file on their own (the nesting listing,
// the function walk, the per-function cross-reference, the identifiers)
// read it from memory, side by side on threads of their own when the work
// file is large, so that even a run of one large source uses several
// processors.  In the source's turn the run writes those files as the
// steps would have made them and merges the rest; whenever that cannot
// give the very bytes the source's turn would (a step failed or was
// refused, a file cannot be written), the step is done again in its turn,
// for real.
#pragma once

#include <string>

#include "common/run_context.hpp"
#include "driver/shared_inputs.hpp"
#include "project/source_settings.hpp"
#include "results/source_results.hpp"

namespace quorix::driver {

// What one source is made ahead from.
struct SourceToPrepare {
    const std::string& folder;  // the source's folder, in the program's form
    const std::string& name;    // its listed name
    const std::string& shown;   // the name the reports show
    const project::SourceSettings& settings;
    const std::string& work_path;
    const std::string& output_base;
    bool keep_conditionals = false;  // the run keeps the #if groups (--json, the function metrics)
};

// Never throws: whatever ends a step leaves it unmade, and the steps after
// the preprocessing unmade when that is.
results::SourceResults prepare_source(const RunContext& ctx, const SharedInputs& inputs,
                                      const SourceToPrepare& source);

// The conditional-compilation listing of the source made ahead again into
// results taken back whose listing does not stand on disk as it is to be
// (index/stored_results.hpp), its #if groups with it.  Never throws.
void list_conditionals_again(const RunContext& ctx, const SourceToPrepare& source, results::SourceResults& results);
// The include tree of results taken back whose tree does not stand on
// disk as it is to be, made again from their include list, which is all
// it reads.
void list_includes_again(const RunContext& ctx, const SourceToPrepare& source, results::SourceResults& results);

}  // namespace quorix::driver
