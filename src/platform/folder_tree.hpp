// The search of a file pattern through a folder tree (--recursive): the
// pattern's name part is matched in its folder and in every folder below
// it.  Folders whose names start with '.' are not entered, and links to
// folders are not followed, so the walk stays inside the tree and ends.
// The listings come from the run's memory of its input folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input_folders.hpp"

namespace quorix::platform {

// The files the name pattern of core_pattern matches (as
// InputFolders::find_matching_files matches them) in the pattern's folder
// and in the folders below it, as paths relative to the pattern's folder:
// the listed names of the folders and the file joined with '/'
// ("sub/deeper/a.c"), in ascending byte order of that path.
std::vector<std::string> find_matching_files_below(InputFolders& folders, std::string_view core_pattern);

}  // namespace quorix::platform
