// Rows are written from each definition record's entry, so a function
// defined twice shows two identical rows with the entry's last definition
// place.  A prototype line equal to the definition line marks a function
// without a prototype of its own (only the lines are compared).
#include "reports/definition_report.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "common/format.hpp"
#include "common/messages.hpp"
#include "common/names.hpp"
#include "reports/report_file.hpp"

namespace quorix::reports {

using analysis::FunctionEntry;
using analysis::FunctionRecord;
using analysis::FunctionTable;

std::vector<const FunctionRecord*> collect_definitions(const FunctionTable& table) {
    std::vector<const FunctionRecord*> sorted;
    sorted.reserve(static_cast<size_t>(table.definition_count()));
    for (const FunctionRecord& r : table.records())
        if (r.kind == analysis::KIND_DEFINITION) sorted.push_back(&r);
    // By prototype file name, then line: the files are ranked once, in name
    // order (equal names share a rank), and the sort compares ranks.
    std::unordered_map<const std::string*, std::uint32_t> file_rank;
    std::vector<const std::string*> files;
    for (const FunctionRecord* r : sorted)
        if (file_rank.try_emplace(r->entry->prototype_file, 0).second) files.push_back(r->entry->prototype_file);
    std::sort(files.begin(), files.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    for (std::size_t i = 0, rank = 0; i < files.size(); ++i) {
        if (i > 0 && *files[i - 1] < *files[i]) ++rank;
        file_rank[files[i]] = static_cast<std::uint32_t>(rank);
    }
    struct Key {
        std::uint32_t file;
        int line;
        std::uint32_t index;  // equal keys keep run order
        bool operator<(const Key& o) const { return std::tie(file, line, index) < std::tie(o.file, o.line, o.index); }
    };
    std::vector<Key> keys;
    keys.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const FunctionEntry& e = *sorted[i]->entry;
        keys.push_back(Key{file_rank.at(e.prototype_file), e.prototype_line, static_cast<std::uint32_t>(i)});
    }
    std::sort(keys.begin(), keys.end());
    std::vector<const FunctionRecord*> ordered;
    ordered.reserve(keys.size());
    for (const Key& k : keys) ordered.push_back(sorted[k.index]);
    return ordered;
}

std::string definition_rows(const RunContext& ctx, const FunctionTable& table) {
    if (table.definition_count() == 0) return ctx.text(TXT_NO_FUNCTIONS);
    const bool right = ctx.options.mode(MODE_RIGHT_ALIGN);
    const std::vector<const FunctionRecord*> definitions = collect_definitions(table);
    std::string rows;
    // A row holds at least its 62 column characters and its line feed.
    rows.reserve(definitions.size() * 63);
    for (const FunctionRecord* r : definitions) {
        const FunctionEntry& e = *r->entry;
        append_padded(rows, *e.prototype_file, 11, right);
        rows.push_back(':');
        append_decimal(rows, e.prototype_line, 4);
        rows.push_back('|');
        append_padded(rows, *e.definition_file, 11, right);
        rows.push_back(':');
        append_decimal(rows, e.definition_line, 4);
        rows.push_back(':');
        append_padded(rows, cut_name(e.name), 28, right);
        // No prototype of its own: the prototype place is the definition
        // place, file and line (the line alone would take a prototype at
        // the same line of another file for none).
        if (e.prototype_line == e.definition_line && *e.prototype_file == *e.definition_file)
            rows += ctx.text(TXT_NO_PROTOTYPE);
        rows.push_back('\n');
    }
    return rows;
}

void write_definition_report(const RunContext& ctx, const FunctionTable& table) {
    write_definition_report(ctx, table, std::nullopt);
}

void write_definition_report(const RunContext& ctx, const FunctionTable& table, std::optional<std::string> rows) {
    if (!ctx.writes(OUT_DEFINITIONS)) return;
    ctx.console.write(ctx.text(MSG_PROGRESS_DEFINITIONS));
    auto out = create_report(ctx, ctx.options.combined_name + ".DEF", TXT_DEF_OPEN_FAILURE);
    out->write(ctx.text(TXT_REPORT_BANNER));
    out->print("%s\n", ctx.text(MSG_TITLE_DEFINITIONS));
    out->write(ctx.text(TXT_DEFINITION_COLUMNS));
    out->print("%s\n", RULE_LINE);
    if (!rows) rows = definition_rows(ctx, table);
    out->write(*rows);
    close_report(*out, TXT_DEF_OPEN_FAILURE, ctx.options.combined_name + ".DEF");
}

}  // namespace quorix::reports
