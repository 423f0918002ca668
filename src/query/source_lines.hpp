// The lines of the indexed files, read when an answer needs one: the index
// keeps places, not text, and the files are read as they are now.  Each
// file is read once per program run; a file that cannot be read gives
// empty lines.
#pragma once

#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

namespace quorix::query {

// path below the folder prefix when path is relative and there is a
// prefix; else path as it is.
std::string below_prefix(const std::string& prefix, const std::string& path);

class SourceLines {
public:
    // Relative paths are read below prefix (a folder), when there is one.
    void read_below(std::string prefix) { prefix_ = std::move(prefix); }
    // The line (from 1) of the file at path, without its line end; empty
    // when there is no such line.
    std::string line(const std::string& path, int number);
    // Every line of the file, for the text searches.
    const std::vector<std::string>& all(const std::string& path);
    void clear() { files_.clear(); }

private:
    std::string prefix_;
    std::unordered_map<std::string, std::vector<std::string>> files_;
};

}  // namespace quorix::query
