// A tag's address searches for its line: "/^" the line's text "$/" with
// '\' and '/' escaped, so that the tag still lands after lines were added
// above it; the line number follows as the "line:" field.  Where the
// source cannot be read again the address is the line number.
//
// Within one name, definitions come first (functions before the other
// kinds), then prototypes, each in place order: Vim lists the tags of a
// name in file order among equals, so `vim -t NAME` opens a definition.
// Names are compared by their bytes, as a sorted tags file must be.
#include "exports/tags_export.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "common/messages.hpp"
#include "exports/call_graph.hpp"
#include "exports/export_file.hpp"
#include "platform/paths.hpp"

namespace quorix::exports {

namespace fs = std::filesystem;
using analysis::FunctionEntry;
using analysis::FunctionRecord;

namespace {

// The source's path as seen from the folder of the tags file, and its
// lines, read once.
class TagSources {
public:
    TagSources(const KeptSources& sources, const std::string& tags_path) : sources_(sources) {
        fs::path tags = platform::host_path(tags_path);
        folder_ = fs::absolute(tags).parent_path();
    }

    const std::string& path_of(const std::string& source_name) { return source(source_name).tag_path; }

    // The text of a line (from 1), or null when it cannot be read.
    const std::string* line_text(const std::string& source_name, int line) {
        const Source& s = source(source_name);
        if (line < 1 || static_cast<size_t>(line) > s.lines.size()) return nullptr;
        return &s.lines[static_cast<size_t>(line) - 1];
    }

private:
    struct Source {
        std::string tag_path;
        std::vector<std::string> lines;
    };

    const Source& source(const std::string& source_name) {
        auto [it, fresh] = cache_.try_emplace(source_name);
        if (fresh) {
            fs::path path = sources_.path_of(source_name);
            it->second.tag_path =
                path.is_absolute() ? path.string() : fs::absolute(path).lexically_relative(folder_).string();
            std::ifstream in(path, std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                it->second.lines.push_back(std::move(line));
            }
        }
        return it->second;
    }

    const KeptSources& sources_;
    fs::path folder_;
    std::unordered_map<std::string, Source> cache_;
};

struct Tag {
    std::string name;
    int rank;  // 0 a function definition, 1 another definition, 2 a prototype
    const std::string* file;
    int line;
    char kind;
    bool file_local;
};

// The search address of a line's text.
std::string search_address(const std::string& text) {
    std::string out = "/^";
    for (char c : text) {
        if (c == '\\' || c == '/') out.push_back('\\');
        out.push_back(c);
    }
    return out + "$/";
}

std::vector<Tag> collect_tags(const CallGraph& graph, bool with_prototypes) {
    std::vector<Tag> tags;
    for (const FunctionEntry* e : graph.functions()) {
        for (const FunctionRecord* d : graph.definitions(e))
            tags.push_back({e->full_name(), 0, d->file, name_line(*d), 'f', d->file_local});
        // A prototype in the file of a file-local definition is local too.
        if (with_prototypes && has_own_prototype(*e))
            tags.push_back({e->full_name(), 2, e->prototype_file, prototype_name_line(*e), 'p',
                            e->file_local && *e->prototype_file == *e->definition_file});
    }
    for (const analysis::SourceName& n : graph.table().source_names())
        tags.push_back({n.declared.name, 1, n.file, n.declared.line, static_cast<char>(n.declared.kind),
                        n.declared.file_local});
    std::stable_sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) {
        if (a.name != b.name) return a.name < b.name;
        if (a.rank != b.rank) return a.rank < b.rank;
        if (*a.file != *b.file) return *a.file < *b.file;
        return a.line < b.line;
    });
    return tags;
}

}  // namespace

std::string tags_text(const CallGraph& graph, const KeptSources& sources, const std::string& tags_path,
                      bool with_prototypes) {
    TagSources files(sources, tags_path);
    std::string out =
        "!_TAG_FILE_FORMAT\t2\t/extended format/\n"
        "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n"
        "!_TAG_PROGRAM_NAME\tQUORIX\t//\n"
        "!_TAG_PROGRAM_VERSION\t" QUORIX_VERSION "\t//\n";
    for (const Tag& t : collect_tags(graph, with_prototypes)) {
        const std::string* text = files.line_text(*t.file, t.line);
        out += t.name + "\t" + files.path_of(*t.file) + "\t" +
               (text != nullptr ? search_address(*text) : std::to_string(t.line)) + ";\"\t" + t.kind +
               "\tline:" + std::to_string(t.line);
        if (t.file_local) out += "\tfile:";
        out += "\n";
    }
    return out;
}

void write_tags(const RunContext& ctx, const CallGraph& graph, const KeptSources& sources) {
    const std::string& path = ctx.extended.tags_path;
    if (path.empty()) return;
    auto out = create_export(path);
    out->write(tags_text(graph, sources, path, ctx.extended.tags_prototypes));
    close_export(*out, path);
}

}  // namespace quorix::exports
