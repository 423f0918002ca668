// The per-function cross-reference (-X): output_base + ".XRF", for each
// function defined in a source file the identifiers of its parameter list,
// old-style declarations and body, each with its lines.
#pragma once

#include <string>

#include "analysis/scanner.hpp"
#include "common/macro_facts.hpp"
#include "common/run_context.hpp"

namespace quorix::reports {

// Writes the report of one source file from its work file.  file_name is
// the driver's copy of the source file's name.
void write_function_cross_reference(const RunContext& ctx, analysis::Scanner& scanner,
                                    const std::string& file_name, const std::string& work_path,
                                    const std::string& output_base, const MacroFacts& facts = {});

}  // namespace quorix::reports
