#include "platform/folder_tree.hpp"

#include <algorithm>

#include "platform/directory.hpp"
#include "platform/paths.hpp"

namespace quorix::platform {

std::vector<std::string> find_matching_files_below(InputFolders& folders, std::string_view core_pattern) {
    const std::string core_folder(pattern_folder(core_pattern));
    const std::string name_pattern(core_pattern.substr(core_folder.size()));

    std::vector<std::string> found;
    // Folders still to be read, relative to the pattern's folder, each empty
    // or ending with '/'.  An explicit stack: the depth of a tree is no
    // limit of the walk.
    std::vector<std::string> pending = {""};
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        // A listed name is one component, whatever bytes it holds.
        const std::string folder = relative.empty() ? core_folder : listed_file_path(core_folder, relative);
        for (const std::string& name : folders.find_matching_files(folder + name_pattern)) found.push_back(relative + name);
        for (const std::string& sub : folders.subfolders(folder)) pending.push_back(relative + sub + "/");
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace quorix::platform
