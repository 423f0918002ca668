// Opening the work file for an analysis pass.  The preprocessor has just
// written it; when it cannot be read the run ends with the work-file
// message.
#pragma once

#include "common/run_context.hpp"

#include <memory>
#include <string>

#include "platform/input_file.hpp"

namespace quorix::analysis {

std::unique_ptr<platform::InputFile> open_work_file(const RunContext& ctx, const std::string& work_path);

}  // namespace quorix::analysis
