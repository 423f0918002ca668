// QUORIX.CFG and the -f function list file.
#pragma once

#include <string>

#include "common/run_context.hpp"

namespace quorix::driver {

// Reads QUORIX.CFG from the directory of the program: the directory part of
// program_path when it has one, else the directory of the executable; when
// there is none there, from the installed configuration folder of the
// executable (platform::installed_config_folder) when one is there; or,
// when config_path is not empty (--config), the file config_path instead,
// with the same rules and messages.  Fills work_directory, the keyword list
// and the include directories.
void read_configuration(RunContext& ctx, const std::string& program_path, const std::string& config_path = {});

// Reads the function list file input_path + name and sets
// MODE_FUNCTION_LIST.
void read_function_list(RunContext& ctx, const std::string& name);

}  // namespace quorix::driver
