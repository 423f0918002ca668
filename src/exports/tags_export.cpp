/*
 * Builds the tags text in memory, then writes it in one go. Each definition and own prototype in
 * the call graph becomes a line, with its source path rewritten by a cache that lives for one
 * call. The lines are sorted before the header is put in front of them. An empty tags path in the
 * run context means that no file is made.
 */
#include "exports/tags_export.hpp"

#include <algorithm>
#include <filesystem>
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

// The source's path as seen from the folder of the tags file.
class TagPaths {
public:
    TagPaths(const KeptSources& sources, const std::string& tags_path) : sources_(sources) {
        fs::path tags = platform::host_path(tags_path);
        // Made absolute first, since a bare "tags" has an empty parent path; run in /w, it gives
        // /w.
        folder_ = fs::absolute(tags).parent_path();
    }

    const std::string& of(const std::string& source_name) {
        auto [it, fresh] = cache_.try_emplace(source_name);
        if (fresh) {
            fs::path path = sources_.path_of(source_name);
            // Both sides must be absolute, as lexically_relative gives an empty path for a mix.
            // With /w as current folder and out/tags as tags file, src/a.c becomes ../src/a.c.
            it->second = path.is_absolute() ? path.string() : fs::absolute(path).lexically_relative(folder_).string();
        }
        return it->second;
    }

private:
    const KeptSources& sources_;
    fs::path folder_;
    std::unordered_map<std::string, std::string> cache_;
};

}  // namespace

std::string tags_text(const CallGraph& graph, const KeptSources& sources, const std::string& tags_path) {
    TagPaths paths(sources, tags_path);
    std::vector<std::string> lines;
    auto tag = [&](const std::string& name, const std::string& file, int line, char kind, bool file_local) {
        // The ;" ends the address for editors that know only the older format, which take the rest
        // as a comment.
        std::string text = name + "\t" + paths.of(file) + "\t" + std::to_string(line) + ";\"\t" + kind;
        if (file_local) text += "\tfile:";
        lines.push_back(std::move(text) + "\n");
    };
    for (const FunctionEntry* e : graph.functions()) {
        for (const FunctionRecord* d : graph.definitions(e)) tag(e->name, *d->file, d->line, 'f', d->file_local);
        // A prototype in the file of a file-local definition is local too.
        if (has_own_prototype(*e))
            tag(e->name, *e->prototype_file, e->prototype_line, 'p',
                e->file_local && e->prototype_file == e->definition_file);
    }
    std::sort(lines.begin(), lines.end());

    std::string out =
        "!_TAG_FILE_FORMAT\t2\t/extended format/\n"
        "!_TAG_FILE_SORTED\t1\t/sorted by bytes/\n"
        "!_TAG_PROGRAM_NAME\tQUORIX\t//\n"
        "!_TAG_PROGRAM_VERSION\t" QUORIX_VERSION "\t//\n";
    for (const std::string& line : lines) out += line;
    return out;
}

void write_tags(const RunContext& ctx, const CallGraph& graph, const KeptSources& sources) {
    const std::string& path = ctx.extended.tags_path;
    if (path.empty()) return;
    auto out = create_export(path);
    out->write(tags_text(graph, sources, path));
    close_export(*out, path);
}

}  // namespace quorix::exports
