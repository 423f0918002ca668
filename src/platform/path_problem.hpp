// Why a file or folder could not be used, for the messages that name it:
// asked after the failure, from what the host tells of the path now.
#pragma once

#include <string>
#include <string_view>

namespace quorix::platform {

enum class PathProblem {
    None,           // nothing found wrong (the failure had another cause)
    Missing,        // the path does not exist
    FolderMissing,  // the folder it would be made in does not exist
    NotReadable,
    NotWritable,    // the file, or the folder it would be made in
    IsFolder,       // a file was wanted
    NotFolder,      // a folder was wanted
};

// A file that could not be opened for reading.
PathProblem reading_problem(std::string_view core_path);
// A file that could not be created or written.
PathProblem writing_problem(std::string_view core_path);
// A folder that files are to be written into (empty: the current folder).
PathProblem folder_problem(std::string_view core_folder);

// The path as the messages show it: in host form.
std::string shown_path(std::string_view core_path);

}  // namespace quorix::platform
