// Forms of host paths that the project input needs: a path taken relative
// to a folder, the folder of a file, and the absolute form that tells
// whether two paths name the same place.  All of them work on the text of
// the path ("." and ".." components and repeated separators removed); only
// absolute_host_path looks at the host, for the current folder.
#pragma once

#include <string>
#include <string_view>

namespace quorix::platform {

// path as seen from folder: path itself when it is absolute or folder is
// empty, else folder/path; in its normal form ("a/./b/../c" is "a/c").
std::string join_host_path(std::string_view folder, std::string_view path);

// The folder part of a file's path ("" for a bare name, "/" for "/x").
std::string host_parent_folder(std::string_view path);

// path made absolute against the current folder, in its normal form.
std::string absolute_host_path(std::string_view path);

}  // namespace quorix::platform
