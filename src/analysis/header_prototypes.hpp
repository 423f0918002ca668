// The prototypes that the headers a source includes declare (--modern), so
// that a function defined in the source without a prototype of its own in
// it takes the one its header holds (Lua's luaD_call, declared in ldo.h).
//
// A header is read once per run, as the walk reads a work file: its text
// with comments, literals and directive lines blanked, line for line; no
// #if is decided (a header's prototypes rarely hang on one), so what a
// header declares hangs on its path alone, never on the source that read
// it.  The prototype of a name is the first one in the header, at the line
// of its name and of its deciding character.  Headers are known by the
// path they were found under, which is also the file the prototype's place
// names.
//
// Reading is the costly part and may be done ahead by any thread
// (read_ahead); the lookups are the merge's alone, one source after the
// other.  The merge numbers each header as it first reaches it and keeps,
// for each name, the headers that declare it: a lookup then looks at those
// few instead of at every header of the source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/scanner.hpp"
#include "analysis/xref_name_index.hpp"

namespace quorix::analysis {

struct HeaderPrototype {
    const std::string* file;  // the header's path, kept by the HeaderPrototypes
    int line;                 // of the deciding character
    int name_line;
};

class HeaderPrototypes {
public:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // The prototypes of one header, by name.
    using Prototypes = std::unordered_map<std::string, HeaderPrototype, NameHash, std::equal_to<>>;
    // The run's entry of one header, known by its path.
    struct Header;
    // The entries of a source's headers, in include order.
    using HeaderList = std::vector<Header*>;

    HeaderPrototypes();
    ~HeaderPrototypes();
    HeaderPrototypes(const HeaderPrototypes&) = delete;
    HeaderPrototypes& operator=(const HeaderPrototypes&) = delete;

    // The prototypes of the headers of one source (paths, or entries, in
    // include order), for the many names of the source looked up in them:
    // the first lookup reaches every header of the source once, reading
    // those no one read before.
    class Lookup {
    public:
        Lookup(HeaderPrototypes& run, Scanner& scanner, const std::vector<std::string>& headers)
            : Lookup(run, scanner, run.entries(headers)) {}
        Lookup(HeaderPrototypes& run, Scanner& scanner, HeaderList headers)
            : run_(run), scanner_(scanner), headers_(std::move(headers)) {}
        // The prototype of name in the first of the headers that declares
        // it, or null.  Headers are read with the scanner, whose pending
        // comment is left as it was.
        const HeaderPrototype* find(std::string_view name);

    private:
        static constexpr std::uint32_t NOT_INCLUDED = 0xFFFFFFFFu;
        void reach_headers();

        HeaderPrototypes& run_;
        Scanner& scanner_;
        HeaderList headers_;
        bool reached_ = false;
        // By the merge's number of a header: its first place among headers_.
        std::vector<std::uint32_t> place_;
    };

    // The same for one name.
    const HeaderPrototype* find(Scanner& scanner, const std::vector<std::string>& headers, std::string_view name) {
        return Lookup(*this, scanner, headers).find(name);
    }

    // The entries of the headers at paths, made as needed; safe beside the
    // merge and beside other calls, as is read_ahead.
    HeaderList entries(const std::vector<std::string>& paths);
    // Reads the headers at paths that no one has read yet, each with a
    // scanner of its own.
    void read_ahead(const RunContext& ctx, const std::vector<std::string>& paths);

private:
    // A header that declares a name, for the lookups by name: the headers
    // of one name form a chain, the last reached first.
    struct Declaring {
        std::uint32_t header;  // the merge's number of the header
        std::uint32_t next;    // the next of the name's chain in declarations_, or NONE
        const HeaderPrototype* prototype;
    };
    static constexpr std::uint32_t NONE = XrefNameIndex::NONE;
    // The number of name among the declared names, or NONE.
    std::uint32_t declared_number(std::string_view name, std::uint32_t hash) const;

    static void read(Header& header, Scanner& scanner);
    // The merge's number of the header, read first if need be.
    std::uint32_t reach(Scanner& scanner, Header& header);

    std::mutex mutex_;  // guards headers_
    std::unordered_map<std::string, std::unique_ptr<Header>> headers_;
    // The merge's alone: the headers reached so far, and by name the ones
    // among them that declare it.  Names are numbered in a flat index (the
    // headers of a large tree declare some hundred thousand), each with
    // the head of its chain.
    std::uint32_t reached_ = 0;
    XrefNameIndex declared_index_;
    std::vector<std::string_view> declared_names_;  // by number; views of the headers' own keys
    std::vector<std::uint32_t> first_declaring_;     // by number
    std::vector<Declaring> declarations_;
};

// The text of a header as the walk reads a work file: comments, string
// literals, character constants and directive lines (with their
// continuation lines) become blanks; every line feed stays.
std::string header_walk_text(std::string_view source);

}  // namespace quorix::analysis
