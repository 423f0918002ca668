// The name a source is shown and written by when sources come from a tree,
// a file list or a compilation database, where two of them may share a base
// name (a/util.c, b/util.c): its path relative to the -i folder.  The per-
// file reports go into the same relative folders under the -o folder, and
// the file columns of every report show that path.
//
// The name always stays inside the output folder:
//   - a source inside the -i folder: its path relative to it ("a/util.c");
//   - else a source inside the current folder: its path relative to that;
//   - else a path given relatively (it climbs out with ".."): its normal
//     form with each ".." written "__" ("../lib/x.c" is "__/lib/x.c");
//   - else (an absolute path elsewhere): "_root" and the path
//     ("/usr/src/x.c" is "_root/usr/src/x.c").
// Paths are compared in their normal form ("." and ".." components taken
// out as written, without looking at links), so the result has no "." or
// ".." component, never starts with '/', and is never empty.
#pragma once

#include <string>
#include <string_view>

namespace quorix::project {

// source and input_folder are host paths (input_folder empty for the
// current folder); the result joins its components with '/'.
std::string shown_source_path(std::string_view input_folder, std::string_view source);

}  // namespace quorix::project
