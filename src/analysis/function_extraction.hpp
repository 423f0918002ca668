// Collecting one source file's prototypes, definitions and calls into the
// run-wide FunctionTable, from the file's work file.
#pragma once

#include <string>
#include <vector>

#include "analysis/function_table.hpp"
#include "analysis/header_prototypes.hpp"
#include "analysis/scanner.hpp"
#include "common/macro_facts.hpp"
#include "common/run_context.hpp"

namespace quorix::analysis {

// file_name is the run's copy of the source file's name; every record and
// entry place of this file refers to it, so it must live as long as the
// table.  The scanner's pending comment carries over from the previous
// file and on to the next.
// The headers a source included (found paths, in include order) and the
// run's knowledge of their prototypes.
struct SourceHeaders {
    std::vector<std::string> paths;
    HeaderPrototypes* prototypes = nullptr;
};

// With --modern, facts tells what the source's macros are where they are
// used, and a function defined without a prototype of its own takes the
// one its headers declare.
void extract_functions(const RunContext& ctx, Scanner& scanner, FunctionTable& table, const std::string& file_name,
                       const std::string& work_path, const MacroFacts& facts = {},
                       const SourceHeaders& headers = {});

}  // namespace quorix::analysis
