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
        into_.try_emplace(candidate_name(), HeaderPrototype{path_, scanner().line_counter, resume_line()});
    }

    const std::string* path_;
    HeaderPrototypes::Prototypes& into_;
};

// Passes over a literal that opened with quote at i; returns the index
// after it (or the end of its line when it is not closed there).
size_t literal_end(std::string_view s, size_t i, char quote) {
    for (++i; i < s.size(); ++i) {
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

const HeaderPrototypes::Header& HeaderPrototypes::header(Scanner& scanner, const std::string& path) {
    auto [it, fresh] = headers_.try_emplace(path);
    if (!fresh) return it->second;
    const std::string& kept = paths_.emplace_back(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) return it->second;
    std::ostringstream text;
    text << in.rdbuf();
    auto work = platform::InputFile::from_bytes(header_walk_text(text.str()));
    const std::string pending = scanner.pending_comment;
    PrototypeCollector collector(scanner, &kept, it->second.prototypes);
    collector.walk(*work);
    scanner.pending_comment = pending;
    return it->second;
}

const HeaderPrototype* HeaderPrototypes::Lookup::find(std::string_view name) {
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        if (i == reached_.size()) reached_.push_back(&run_.header(scanner_, paths_[i]));
        const Prototypes& prototypes = reached_[i]->prototypes;
        auto it = prototypes.find(name);
        if (it != prototypes.end()) return &it->second;
    }
    return nullptr;
}

}  // namespace quorix::analysis
