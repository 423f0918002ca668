// The form in which the analysis holds a name: a name of 31 or more
// characters becomes its first 30 characters followed by '#'.
#pragma once

#include <string>
#include <string_view>

#include "common/limits.hpp"

namespace quorix {

inline std::string cut_name(std::string_view name) {
    if (name.size() < static_cast<size_t>(MAX_NAME_LENGTH)) return std::string(name);
    return std::string(name.substr(0, MAX_NAME_LENGTH - 1)) + '#';
}

}  // namespace quorix
