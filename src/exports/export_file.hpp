// Creating and closing the file of one export (--json, --dot, --include-dot,
// --tags).  The file is written as given, byte for byte; one that cannot be
// created, or whose writing fails, ends the run with the output-file
// message naming it.
#pragma once

#include <memory>
#include <string>

#include "platform/output_file.hpp"

namespace quorix::exports {

std::unique_ptr<platform::OutputFile> create_export(const std::string& path);
void close_export(platform::OutputFile& out, const std::string& path);

}  // namespace quorix::exports
