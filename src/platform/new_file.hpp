// Putting a newly made file in place under its name only when nothing holds
// that name yet, in one step, so that another process never sees the file
// half made (the project index makes its database this way: an empty file
// under the database's name would be taken for a foreign one by a run that
// looks at it at that moment).
#pragma once

#include <string>

namespace quorix::platform {

// A name beside path that no other process uses: path followed by a mark
// and this process's number.
std::string private_sibling_name(const std::string& path);

enum class PlaceResult { Placed, NameTaken, Failed };

// Gives the file at made the name path if no file has that name, and
// removes the name made; NameTaken when another file held path already
// (both are left as they are: made is the caller's to use or remove),
// Failed when neither could be done (made is removed).
PlaceResult place_new_file(const std::string& made, const std::string& path);

// Writes the file's bytes through to its disk: false when it cannot be
// opened or synced.
bool sync_file(const std::string& path);

// Removes the file at path if there is one (a name of this run's own left
// by a run that ended before placing it).
void remove_if_present(const std::string& path);

}  // namespace quorix::platform
