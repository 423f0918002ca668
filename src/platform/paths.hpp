// Paths between the program and the host.  The program builds every path
// with '\' separators; host_path turns each '\' into '/' when a path is
// handed to the operating system.  Names that do not exist exactly are
// looked up without regard to ASCII letter case, component by component,
// because the file system the program was written for ignored case.
#pragma once

#include <string>
#include <string_view>

namespace quorix::platform {

// The path as the operating system takes it: every '\' becomes '/'.
std::string host_path(std::string_view core_path);

// The host path of an existing file named by core_path: the exact name when
// it exists, otherwise the first entry (in byte order) of each directory
// level that matches without regard to ASCII case.  Returns the exact host
// path when nothing matches, so that opening it fails as it should.
std::string resolve_for_reading(std::string_view core_path);

// The directory of the running executable, ending with '/'.
std::string executable_directory();

// Removes a file; the result is not looked at by the program.
bool remove_file(std::string_view core_path);

}  // namespace quorix::platform
