/*
 * Loads a whole file on the first request for one of its lines, splits it, and keeps the result
 * under the path as asked for, without the prefix, so a changed prefix does not affect files
 * already held until clear().
 */
#include "query/source_lines.hpp"

#include <fstream>
#include <sstream>

namespace quorix::query {

std::string below_prefix(const std::string& prefix, const std::string& path) {
    if (prefix.empty() || path.empty() || path.front() == '/') return path;
    return prefix.back() == '/' ? prefix + path : prefix + '/' + path;
}

const std::vector<std::string>& SourceLines::all(const std::string& path) {
    // The entry is made before the read, so a file that cannot be opened is not tried again.
    auto [it, added] = files_.try_emplace(path);
    if (!added) return it->second;
    std::ifstream in(below_prefix(prefix_, path), std::ios::binary);
    std::string text;
    if (in) {
        std::ostringstream bytes;
        bytes << in.rdbuf();
        text = bytes.str();
    }
    size_t start = 0;
    // "a\r\nb\n" gives "a" and "b": a final line end adds no empty line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        it->second.emplace_back(text, start, stop - start);
        start = end + 1;
    }
    return it->second;
}

std::string SourceLines::line(const std::string& path, int number) {
    const std::vector<std::string>& lines = all(path);
    if (number < 1 || static_cast<size_t>(number) > lines.size()) return {};
    return lines[static_cast<size_t>(number) - 1];
}

}  // namespace quorix::query
