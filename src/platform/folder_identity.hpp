// One spelling for every way of naming a folder: "out", "./out/" and a link
// to it all name the same folder.  A folder that does not exist yet (one the
// run is going to make) is spelled by the nearest folder above it that does
// exist, followed by the rest of the path as written.
#pragma once

#include <string>
#include <string_view>

namespace quorix::platform {

// The absolute form of the folder host_folder (in host form; "" is the
// current folder), without a final '/' ("/" for the root); empty when the
// current folder cannot be found.
std::string folder_identity(std::string_view host_folder);

// Whether folder (a folder_identity) is inside or equal to outer (another).
bool folder_within(std::string_view folder, std::string_view outer);

}  // namespace quorix::platform
