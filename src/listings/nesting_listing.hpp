// The brace nesting listing (.NST): the work file of one source, line for
// line, with the level after each line, marks on the lines that open, close
// or close and reopen a block, the line that opened a block beside the line
// that closes it, and bars drawn through the indentation of open blocks.
#pragma once

#include <string>

#include "common/run_context.hpp"
#include "platform/input_file.hpp"
#include "platform/output_files.hpp"

namespace quorix::listings {

// Reads the work file; writes output_base + ".NST".
void write_nesting_listing(const RunContext& ctx, const std::string& work_path,
                           const std::string& output_base);
// The same from the work file as read already, made through files.
void write_nesting_listing(const RunContext& ctx, platform::InputFile& work, platform::OutputFiles& files,
                           const std::string& output_base);

}  // namespace quorix::listings
