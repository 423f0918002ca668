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

#include <cstddef>
#include <deque>
#include <functional>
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
    struct Header;

public:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // The prototypes of one header, by name.
    using Prototypes = std::unordered_map<std::string, HeaderPrototype, NameHash, std::equal_to<>>;

    // The prototypes of the headers of one source (paths, in include
    // order), for the many names of the source looked up in them: each
    // header is found in the run's memory once, when a lookup first reaches
    // it, and read then when no source read it before.
    class Lookup {
    public:
        Lookup(HeaderPrototypes& run, Scanner& scanner, const std::vector<std::string>& headers)
            : run_(run), scanner_(scanner), paths_(headers) {}
        // The prototype of name in the first of the headers that declares
        // it, or null.  Headers are read with the scanner, whose pending
        // comment is left as it was.
        const HeaderPrototype* find(std::string_view name);

    private:
        HeaderPrototypes& run_;
        Scanner& scanner_;
        const std::vector<std::string>& paths_;
        std::vector<const Header*> reached_;  // the headers of the first paths, as lookups reached them
    };

    // The same for one name.
    const HeaderPrototype* find(Scanner& scanner, const std::vector<std::string>& headers, std::string_view name) {
        return Lookup(*this, scanner, headers).find(name);
    }

private:
    struct Header {
        Prototypes prototypes;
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
