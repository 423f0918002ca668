// The lines of one name in one source, as the identifiers table keeps them:
// ascending line numbers, each stored as its distance from the one before
// (the first from 0) in unsigned LEB128, seven bits a byte, low bits first,
// the high bit set on every byte but a number's last.  A name used on many
// nearby lines costs about a byte a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorix::index {

std::string encode_lines(const std::vector<int>& ascending_lines);
// The same, appending to out one line at a time.
class LineEncoder {
public:
    explicit LineEncoder(std::string& out) : out_(out) {}
    void add(int line);

private:
    std::string& out_;
    int previous_ = 0;
};

// The lines of an encoded list; bytes that end inside a number, or lines
// that would pass INT_MAX, end the list there.
std::vector<int> decode_lines(std::string_view bytes);

}  // namespace quorix::index
