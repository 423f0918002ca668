// The lines of the indexed files, read when an answer needs one: the index
// keeps places, not text, and the files are read as they are now.  Each
// file is read once per program run; a file that cannot be read gives
// empty lines.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace quorix::query {

class SourceLines {
public:
    // The line (from 1) of the file at path, without its line end; empty
    // when there is no such line.
    std::string line(const std::string& path, int number);
    // Every line of the file, for the text searches.
    const std::vector<std::string>& all(const std::string& path);
    void clear() { files_.clear(); }

private:
    std::unordered_map<std::string, std::vector<std::string>> files_;
};

}  // namespace quorix::query
