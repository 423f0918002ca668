// The environment variables the program reads.
#pragma once

#include <optional>
#include <string>

namespace quorix::platform {

// The value of the variable name; none when it is not set.
std::optional<std::string> environment_variable(const char* name);

}  // namespace quorix::platform
