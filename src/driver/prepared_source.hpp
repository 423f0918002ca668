// A source preprocessed ahead of its turn: the preprocessor runs as it would
// in the source's turn, reading through the run's shared inputs, but
// makes its work file and check report in memory; with -n the nesting
// listing, which reads nothing but the work file, is made from it in memory
// too.  In the source's turn the run writes those files as the steps would
// have made them and goes on from there; whenever that cannot give the very
// bytes the source's turn would (the preprocessing failed or was refused, a
// file cannot be written), the step is done again in its turn, for real.
#pragma once

#include <string>

#include "common/macro_facts.hpp"
#include "common/run_context.hpp"
#include "driver/shared_inputs.hpp"
#include "platform/output_files.hpp"
#include "preprocessor/include_record.hpp"
#include "project/source_settings.hpp"

namespace quorix::driver {

struct PreparedSource {
    // Preprocessed to its end: no fatal error, no lookup refused.
    bool complete = false;
    // The work file and, with -E, the check report, in the order made.
    platform::CapturedOutputFiles files;
    preprocessor::IncludeList includes;
    MacroFacts macro_facts;  // --modern: for the analysis of the source
    // With -n and a complete preprocessing: the nesting listing, when made
    // to its end.
    bool nesting_complete = false;
    platform::CapturedOutputFiles nesting;
};

// Preprocesses source_name in source_folder with settings, as
// Preprocessor::preprocess_file would with work_path and output_base, into
// memory, and with -n lists its nesting.  Never throws: whatever ends a step
// leaves its result incomplete.
PreparedSource prepare_source(const RunContext& ctx, const SharedInputs& inputs, const std::string& source_folder,
                              const std::string& source_name, const project::SourceSettings& settings,
                              const std::string& work_path, const std::string& output_base);

}  // namespace quorix::driver
