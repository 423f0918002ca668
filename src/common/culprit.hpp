// The culprits that failure texts name (in the languages that name them):
// a file or folder and why it could not be used, as the host tells it
// after the failure.
#pragma once

#include <string>
#include <string_view>

#include "common/run_context.hpp"

namespace quorix {

// "PATH is missing", "PATH is not readable" and so on; the path alone when
// the host shows nothing wrong with it.
std::string reading_culprit(std::string_view core_path);
std::string writing_culprit(std::string_view core_path);
std::string folder_culprit(std::string_view core_folder);

// The work file that could not be used: its folder, the [work] section of
// the configuration that names it, and why.
std::string work_file_culprit(const RunContext& ctx, std::string_view work_path);

}  // namespace quorix
