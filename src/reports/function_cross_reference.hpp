// The per-function cross-reference (-X): output_base + ".XRF", for each
// function defined in a source file the identifiers of its parameter list,
// old-style declarations and body, each with its lines.
#pragma once

#include <string>

#include "analysis/scanner.hpp"
#include "common/macro_facts.hpp"
#include "common/run_context.hpp"
#include "platform/input_file.hpp"
#include "platform/output_files.hpp"

namespace quorix::reports {

// Writes the report of one source file from its work file.  With --modern,
// facts tells what the source's macros are where they are used.
void write_function_cross_reference(const RunContext& ctx, analysis::Scanner& scanner,
                                    const std::string& work_path, const std::string& output_base,
                                    const MacroFacts& facts = {});
// The same from the work file in, read from its start, the report made
// through files.
void write_function_cross_reference(const RunContext& ctx, analysis::Scanner& scanner, platform::InputFile& in,
                                    platform::OutputFiles& files, const std::string& output_base,
                                    const MacroFacts& facts = {});

}  // namespace quorix::reports
