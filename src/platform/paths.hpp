// Paths between the program and the host.  The program builds every path
// with '\' separators; host_path turns each '\' into '/' when a path is
// handed to the operating system.  That holds for the paths the user types
// (options, arguments, configuration and list files) and for #include
// names.  A name read from a folder listing is different: it is one path
// component, and a '\' in it (a name unpacked from an archive, or the
// second byte of a Shift-JIS character) is part of the name.  Such a name
// is joined to its folder with listed_file_path, so that it reaches the
// host byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace quorix::platform {

// The path as the operating system takes it: every '\' becomes '/', except
// in a path made by listed_file_path, which is already in host form.
std::string host_path(std::string_view core_path);
// Whether host_path(core_path) is host, without making it.
bool is_host_path_of(std::string_view core_path, std::string_view host);

// The path of the file listed_name in core_folder, for opening or creating
// it; the program appends extensions to it as to any path.  When the name
// holds no '\' this is plainly core_folder + listed_name.  Otherwise it is
// a NUL byte followed by the folder in host form and the name: no typed
// path begins with NUL (an argument cannot hold one, and a configuration
// line that begins with one is empty), and host_path hands the rest over
// unchanged.  Such a path is never shown: the program shows its files by
// their listed names.
std::string listed_file_path(std::string_view core_folder, std::string_view listed_name);

// Makes the folders of relative_folder inside core_folder, one level after
// the other; relative_folder is in host form (listed names joined with
// '/', ending with '/'), so its bytes reach the host unchanged.  Folders
// that exist stay as they are.  False when one cannot be made (the file
// written into it then fails to open, with its own message).
bool create_folders(std::string_view core_folder, std::string_view relative_folder);

// The directory of the running executable, ending with '/'.
std::string executable_directory();

// The folder of the installed configuration that belongs to an executable
// standing in executable_folder (ending with '/'): <prefix>/etc/quorix/ when
// that folder is <prefix>/bin/, and /etc/quorix/ for the prefixes /usr and
// / (where a package keeps its configuration).  Empty for an executable
// anywhere else, such as one in a build tree.
std::string installed_config_folder(std::string_view executable_folder);

// True when something (a file, a folder, anything) is at the path.
bool path_exists(std::string_view core_path);

// Removes a file; the result is not looked at by the program.
bool remove_file(std::string_view core_path);

}  // namespace quorix::platform
