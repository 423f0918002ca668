// The prototypes that the headers a source includes declare (--modern), so
// that a function defined in the source without a prototype of its own in
// it takes the one its header holds (Lua's luaD_call, declared in ldo.h).
//
// A header is read once per run, as the walk reads a work file: its text
// with comments, literals and directive lines blanked, line for line; no
// #if is decided (a header's prototypes rarely hang on one).  The prototype
// of a name is the first one in the header, at the line of its name and
// of its deciding character.  Headers are known by the path they were
// found under, which is also the file the prototype's place names.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/scanner.hpp"

namespace quorix::analysis {

struct HeaderPrototype {
    const std::string* file;  // the header's path, kept by the HeaderPrototypes
    int line;                 // of the deciding character
    int name_line;
};

class HeaderPrototypes {
public:
    // The prototype of name in the first of the headers (paths, in include
    // order) that declares it, or null.  Headers not read before are read
    // now with scanner, whose pending comment is left as it was.
    const HeaderPrototype* find(Scanner& scanner, const std::vector<std::string>& headers, std::string_view name);

private:
    struct Header {
        std::unordered_map<std::string, HeaderPrototype> prototypes;
    };
    const Header& header(Scanner& scanner, const std::string& path);

    std::deque<std::string> paths_;  // kept in place: the prototypes point to them
    std::unordered_map<std::string, Header> headers_;
};

// The text of a header as the walk reads a work file: comments, string
// literals, character constants and directive lines (with their
// continuation lines) become blanks; every line feed stays.
std::string header_walk_text(std::string_view source);

}  // namespace quorix::analysis
