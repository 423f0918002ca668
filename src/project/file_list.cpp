/*
 * Collects the lines of a named file or of standard input into a vector of source paths, without
 * looking at whether those paths exist.
 */
#include "project/file_list.hpp"

#include "common/culprit.hpp"
#include "common/fatal.hpp"
#include "platform/input_file.hpp"

namespace quorix::project {

std::vector<std::string> read_file_list(const std::string& path) {
    auto in = path == "-" ? platform::InputFile::open_standard_input() : platform::InputFile::open(path);
    if (!in || in->error()) {
        const std::string shown = path == "-" ? path : reading_culprit(path);
        throw FatalError(fill_text(Language::Japanese, TXT_FILE_LIST_FAILED, path),
                         fill_text(Language::English, TXT_FILE_LIST_FAILED, shown));
    }
    std::vector<std::string> paths;
    std::string line;
    while (in->read_line(line)) {
        // The line feed must go first, or the carriage return would not be at the back: "a.c\r\n"
        // becomes "a.c".
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A ';' counts only in the first column, so " ;x" is kept as a path.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == ';') continue;
        paths.push_back(line);
    }
    return paths;
}

}  // namespace quorix::project
