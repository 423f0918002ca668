// The walk mirrors the full writer (index_writer.cpp) table by table: a
// row it leaves out or adds there must be left out or added here, or an
// incremental database would hold other rows than a full run's.  The
// identity tests of the incremental runs compare both.
#include "index/row_walk.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>

#include "exports/call_graph.hpp"
#include "index/line_list.hpp"
#include "metrics/metrics_lookup.hpp"

namespace quorix::index {

using analysis::FunctionRecord;

namespace {

// Which source each of the run's name copies stands for.
class SourceOfCopy {
public:
    explicit SourceOfCopy(const CapturedRun& captured) {
        const std::vector<CapturedSource>& sources = captured.sources();
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (sources[i].name_copy != nullptr) map_.emplace(sources[i].name_copy, i);
    }
    std::optional<std::size_t> operator()(const std::string* copy) const {
        auto it = map_.find(copy);
        return it == map_.end() ? std::nullopt : std::optional(it->second);
    }

private:
    std::unordered_map<const std::string*, std::size_t> map_;
};

FunctionRow function_row(const FunctionRecord* r, const SourceOfCopy& source_of, metrics::MetricsLookup& figures) {
    FunctionRow row;
    row.name = r->entry->name;
    row.line = r->name_line > 0 ? std::min(r->name_line, r->line) : r->line;
    row.end_line = std::max(r->end_line, r->line);
    row.body_line = r->line;
    row.file_local = r->file_local;
    if (exports::has_own_prototype(*r->entry)) row.prototype_source = source_of(r->entry->prototype_file);
    row.prototype_line = r->entry->prototype_line;
    row.figures = figures.take(*r->file, r->line, r->entry->name);
    return row;
}

// Definitions and calls in place order: the calls of a definition are the
// call records after it in its file up to the next definition.
void walk_functions_and_calls(const RowInputs& in, const RowOrder& order, const SourceOfCopy& source_of,
                              RowVisitor& visitor) {
    metrics::MetricsLookup figures(in.figures);
    bool with_caller = false;
    const std::string* caller_file = nullptr;
    for (const FunctionRecord* r : order.by_place) {
        const std::optional<std::size_t> source = source_of(r->file);
        if (r->file != caller_file) with_caller = false;
        if (r->kind == analysis::KIND_DEFINITION) {
            with_caller = false;
            caller_file = r->file;
            if (!source) continue;
            with_caller = true;
            visitor.function(*source, function_row(r, source_of, figures));
            continue;
        }
        if (source) visitor.call(*source, with_caller, r->entry->name, r->line, r->kind);
    }
}

void walk_identifiers(const RowInputs& in, const RowOrder& order, const SourceOfCopy& source_of,
                      RowVisitor& visitor) {
    std::string lines;
    for (std::uint32_t number : order.names) {
        const std::string_view name = in.xref_tree.name(number);
        in.xref_tree.for_each_place(number, [&](const std::string& file, std::span<const int> file_lines) {
            const std::optional<std::size_t> source = source_of(&file);
            if (!source) return;
            lines.clear();
            LineEncoder encoder(lines);
            for (int line : file_lines) encoder.add(line);
            visitor.identifier(*source, name, lines);
        });
    }
}

void walk_preprocessor_rows(const RowInputs& in, RowVisitor& visitor) {
    for (const CapturedInclude& i : in.captured.includes()) visitor.include(i);
    for (const CapturedMacro& m : in.captured.macros()) visitor.macro(m);
    // The exports keep one entry per source, in the same order.
    if (in.kept.sources().size() != in.captured.sources().size()) return;
    for (std::size_t i = 0; i < in.kept.sources().size(); ++i)
        for (const ConditionalGroup& g : in.kept.sources()[i].conditionals) visitor.conditional(i, g);
}

}  // namespace

// As reports::sort_by_place, of the definitions and calls alone: a
// stable sort keeps their order among themselves.
RowOrder order_rows(const RowInputs& in) {
    RowOrder order;
    for (const FunctionRecord& r : in.table.records())
        if (r.kind >= analysis::KIND_DEFINITION) order.by_place.push_back(&r);
    std::stable_sort(order.by_place.begin(), order.by_place.end(), [](const FunctionRecord* a, const FunctionRecord* b) {
        if (a->file != b->file)
            if (const int c = a->file->compare(*b->file); c != 0) return c < 0;
        return a->line < b->line;
    });
    order.names = in.xref_tree.names_in_order();
    return order;
}

void walk_rows(const RowInputs& in, const RowOrder& order, RowVisitor& visitor) {
    const std::vector<CapturedSource>& sources = in.captured.sources();
    for (std::size_t i = 0; i < sources.size(); ++i)
        for (PathId f : sources[i].files_read) visitor.file_read(i, f);
    const SourceOfCopy source_of(in.captured);
    walk_identifiers(in, order, source_of, visitor);
    walk_functions_and_calls(in, order, source_of, visitor);
    walk_preprocessor_rows(in, visitor);
}

}  // namespace quorix::index
