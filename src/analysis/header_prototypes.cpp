/*
 * Builds a table of prototypes for each header and finds which header of a source declares a name
 * first. entries makes a header's record, read blanks its text and lets the collector fill the
 * table, and reach numbers it and links its names into chains shared by the whole run. A Lookup
 * maps those numbers to places in one source's include list and picks the lowest place along a
 * chain. The mutex and the once_flag cover only making and reading records, so reach and the
 * lookups need one thread at a time.
 */
#include "analysis/header_prototypes.hpp"

#include <fstream>
#include <sstream>

#include "analysis/function_walker.hpp"
#include "platform/input_file.hpp"

namespace quorix::analysis {

namespace {

// The prototypes of one header text.
class PrototypeCollector final : public FunctionWalker {
public:
    PrototypeCollector(Scanner& scanner, const std::string* path, HeaderPrototypes::Prototypes& into)
        : FunctionWalker(scanner), path_(path), into_(into) {}

private:
    void on_prototype() override {
        // try_emplace leaves an existing entry alone, so a later prototype of the same name in
        // this header changes nothing.
        into_.try_emplace(candidate_name(), HeaderPrototype{path_, scanner().line_counter, resume_line()});
    }

    const std::string* path_;
    HeaderPrototypes::Prototypes& into_;
};

// Passes over a literal that opened with quote at i; returns the index
// after it (or the end of its line when it is not closed there).
size_t literal_end(std::string_view s, size_t i, char quote) {
    for (++i; i < s.size(); ++i) {
        // A backslash takes the next character along, so the inner quote of "a\"b" does not close
        // the literal.
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            continue;
        }
        if (s[i] == quote || s[i] == '\n') return s[i] == quote ? i + 1 : i;
    }
    return i;
}

}  // namespace

std::string header_walk_text(std::string_view s) {
    // The result starts out blank and the branches write only what must survive, so each kept
    // character stays at its source offset.
    std::string out(s.size(), ' ');
    bool line_start = true;
    size_t i = 0;
    auto keep_line_feeds = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < s.size(); ++k)
            if (s[k] == '\n') out[k] = '\n';
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            out[i++] = '\n';
            line_start = true;
            continue;
        }
        if (line_start && c == '#') {
            // A directive, with its continuation lines.
            size_t end = i;
            while (end < s.size() && !(s[end] == '\n' && (end == 0 || s[end - 1] != '\\'))) ++end;
            keep_line_feeds(i, end);
            i = end;
            continue;
        }
        if (c != ' ' && c != '\t') line_start = false;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            // The search starts behind both opening characters, so their star cannot double as the
            // star of the closing pair. An unclosed comment blanks the rest of the text.
            const size_t close = s.find("*/", i + 2);
            const size_t end = close == std::string_view::npos ? s.size() : close + 2;
            keep_line_feeds(i, end);
            i = end;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '"' || c == '\'') {
            i = literal_end(s, i, c);
        } else if (c == '\\' && i + 1 < s.size() && s[i + 1] == '\n') {
            i += 1;  // a spliced line: its line feed stays
        } else {
            // '#' outside a directive (never in valid C) would start comment
            // text for the walk.
            out[i] = c == '#' ? ' ' : c;
            ++i;
        }
    }
    return out;
}

struct HeaderPrototypes::Header {
    explicit Header(const std::string& p) : path(p) {}
    const std::string path;  // the prototypes point to it
    std::once_flag read;
    Prototypes prototypes;
    // The merge's number of the header, once it reached it.
    static constexpr std::uint32_t UNREACHED = 0xFFFFFFFFu;
    std::uint32_t number = UNREACHED;
};

HeaderPrototypes::HeaderPrototypes() = default;
HeaderPrototypes::~HeaderPrototypes() = default;

HeaderPrototypes::HeaderList HeaderPrototypes::entries(const std::vector<std::string>& paths) {
    HeaderList list;
    list.reserve(paths.size());
    std::lock_guard lock(mutex_);
    for (const std::string& path : paths) {
        std::unique_ptr<Header>& header = headers_[path];
        // Each Header has its own allocation, so the pointers handed out survive a rehash of the
        // map. A path listed twice yields the same pointer twice.
        if (header == nullptr) header = std::make_unique<Header>(path);
        list.push_back(header.get());
    }
    return list;
}

void HeaderPrototypes::read(Header& header, Scanner& scanner) {
    // A thread that arrives while another is reading waits here until the table is complete. A
    // file that cannot be opened counts as read, with an empty table, and is not tried again.
    std::call_once(header.read, [&header, &scanner] {
        std::ifstream in(header.path, std::ios::binary);
        if (!in) return;
        std::ostringstream text;
        text << in.rdbuf();
        auto work = platform::InputFile::from_bytes(header_walk_text(text.str()));
        const std::string pending = scanner.pending_comment;
        PrototypeCollector collector(scanner, &header.path, header.prototypes);
        collector.walk(*work);
        scanner.pending_comment = pending;
    });
}

void HeaderPrototypes::read_ahead(const RunContext& ctx, const std::vector<std::string>& paths) {
    for (Header* header : entries(paths)) {
        Scanner scanner(ctx);
        read(*header, scanner);
    }
}

std::uint32_t HeaderPrototypes::declared_number(std::string_view name, std::uint32_t hash) const {
    // Different names can share a hash, so the spelling decides.
    return declared_index_.find(hash, [&](std::uint32_t i) { return declared_names_[i] == name; });
}

std::uint32_t HeaderPrototypes::reach(Scanner& scanner, Header& header) {
    if (header.number != Header::UNREACHED) return header.number;
    read(header, scanner);
    header.number = reached_++;
    // From here on the table must not change: declared_names_ views its keys and declarations_
    // points to its values.
    for (const auto& [name, prototype] : header.prototypes) {
        const std::uint32_t hash = xref_name_hash(name);
        std::uint32_t number = declared_number(name, hash);
        if (number == NONE) {
            number = static_cast<std::uint32_t>(declared_names_.size());
            declared_names_.push_back(name);
            first_declaring_.push_back(NONE);
            declared_index_.add(hash, number);
        }
        // The new entry points to the old head, then becomes the head. If headers 0 and 1 each
        // declare just f, declarations_ holds {0, NONE} and {1, 0}, and the chain of f visits
        // header 1, then header 0.
        declarations_.push_back(Declaring{header.number, first_declaring_[number], &prototype});
        first_declaring_[number] = static_cast<std::uint32_t>(declarations_.size() - 1);
    }
    return header.number;
}

void HeaderPrototypes::Lookup::reach_headers() {
    reached_ = true;
    for (std::size_t i = 0; i < headers_.size(); ++i) {
        const std::uint32_t number = run_.reach(scanner_, *headers_[i]);
        // Numbers run across all sources, so the gaps stay NOT_INCLUDED. Headers numbered 5 and 2
        // give six entries, with place_[5] = 0 and place_[2] = 1. A header listed twice keeps its
        // earlier place.
        if (place_.size() <= number) place_.resize(static_cast<std::size_t>(number) + 1, NOT_INCLUDED);
        if (place_[number] == NOT_INCLUDED) place_[number] = static_cast<std::uint32_t>(i);
    }
}

const HeaderPrototype* HeaderPrototypes::Lookup::find(std::string_view name) {
    if (!reached_) reach_headers();
    const std::uint32_t number = run_.declared_number(name, xref_name_hash(name));
    if (number == NONE) return nullptr;
    // Each header has a place of its own, so the order of the chain does
    // not matter: the header placed first wins.
    const HeaderPrototype* first = nullptr;
    std::uint32_t first_place = NOT_INCLUDED;
    for (std::uint32_t k = run_.first_declaring_[number]; k != NONE; k = run_.declarations_[k].next) {
        const Declaring& d = run_.declarations_[k];
        // Other sources may have reached headers numbered beyond place_, hence the size test
        // first. NOT_INCLUDED is the largest 32-bit value, so the second test drops headers
        // outside this source as well as those placed later.
        if (d.header >= place_.size() || place_[d.header] >= first_place) continue;
        first_place = place_[d.header];
        first = d.prototype;
    }
    return first;
}

}  // namespace quorix::analysis
