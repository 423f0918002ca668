// The texts of --help and --version.  They are plain English lines without
// escape sequences, written in place of the banner, so that they read well
// on any terminal and through a pipe.
#pragma once

#include <string>

#include "common/extended_options.hpp"
#include "platform/console.hpp"

namespace quorix::driver {

// The usage summary of every option, classic letters and long options.
std::string usage_text();

// The one version line.
std::string version_text();

// Writes the text that request asks for.
void write_info(platform::ConsoleSink& console, InfoRequest request);

}  // namespace quorix::driver
