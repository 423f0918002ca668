// Collecting one source file's prototypes, definitions and calls into the
// run-wide FunctionTable, from the file's work file.
#pragma once

#include <string>

#include "analysis/function_table.hpp"
#include "analysis/scanner.hpp"
#include "common/macro_facts.hpp"
#include "common/run_context.hpp"

namespace quorix::analysis {

// file_name is the run's copy of the source file's name; every record and
// entry place of this file refers to it, so it must live as long as the
// table.  The scanner's pending comment carries over from the previous
// file and on to the next.
// With --modern, facts tells what the source's macros are where they are
// used.
void extract_functions(const RunContext& ctx, Scanner& scanner, FunctionTable& table, const std::string& file_name,
                       const std::string& work_path, const MacroFacts& facts = {});

}  // namespace quorix::analysis
