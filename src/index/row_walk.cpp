// The walk mirrors the full writer (index_writer.cpp) table by table: a
// row it leaves out or adds there must be left out or added here, or an
// incremental database would hold other rows than a full run's.  The
// identity tests of the incremental runs compare both.
#include "index/row_walk.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <thread>

#include "exports/call_graph.hpp"
#include "index/line_list.hpp"
#include "metrics/metrics_lookup.hpp"

namespace quorix::index {

using analysis::FunctionRecord;

namespace {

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

}  // namespace

// As reports::sort_by_place, of the definitions and calls alone: a
// stable sort keeps their order among themselves.  The names are sorted
// meanwhile.
RowOrder order_rows(const RowInputs& in) {
    RowOrder order;
    std::jthread names([&] { order.names = in.xref_tree.names_in_order(); });
    for (const FunctionRecord& r : in.table.records())
        if (r.kind >= analysis::KIND_DEFINITION) order.by_place.push_back(&r);
    std::stable_sort(order.by_place.begin(), order.by_place.end(), [](const FunctionRecord* a, const FunctionRecord* b) {
        if (a->file != b->file)
            if (const int c = a->file->compare(*b->file); c != 0) return c < 0;
        return a->line < b->line;
    });
    names.join();
    return order;
}

SourceOfCopy::SourceOfCopy(const CapturedRun& captured) {
    const std::vector<CapturedSource>& sources = captured.sources();
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (sources[i].name_copy != nullptr) map_.emplace(sources[i].name_copy, i);
}

void RowWalk::files_read(RowVisitor& visitor) const {
    const std::vector<CapturedSource>& sources = in_.captured.sources();
    for (std::size_t i = 0; i < sources.size(); ++i)
        for (PathId f : sources[i].files_read) visitor.file_read(i, f);
}

void RowWalk::identifiers(std::size_t first, std::size_t last, RowVisitor& visitor) const {
    std::string lines;
    for (std::size_t n = first; n < last && n < order_.names.size(); ++n) {
        const std::uint32_t number = order_.names[n];
        const std::string_view name = in_.xref_tree.name(number);
        in_.xref_tree.for_each_place(number, [&](const std::string& file, std::span<const int> file_lines) {
            const std::optional<std::size_t> source = source_of_(&file);
            if (!source) return;
            lines.clear();
            LineEncoder encoder(lines);
            for (int line : file_lines) encoder.add(line);
            visitor.identifier(*source, name, lines);
        });
    }
}

// Definitions and calls in place order: the calls of a definition are the
// call records after it in its file up to the next definition.
void RowWalk::functions_and_calls(RowVisitor& visitor) const {
    metrics::MetricsLookup figures(in_.figures);
    bool with_caller = false;
    const std::string* caller_file = nullptr;
    for (const FunctionRecord* r : order_.by_place) {
        const std::optional<std::size_t> source = source_of_(r->file);
        if (r->file != caller_file) with_caller = false;
        if (r->kind == analysis::KIND_DEFINITION) {
            with_caller = false;
            caller_file = r->file;
            if (!source) continue;
            with_caller = true;
            visitor.function(*source, function_row(r, source_of_, figures));
            continue;
        }
        if (source) visitor.call(*source, with_caller, r->entry->name, r->line, r->kind);
    }
}

void RowWalk::preprocessor_rows(RowVisitor& visitor) const {
    for (const CapturedInclude& i : in_.captured.includes()) visitor.include(i);
    for (const CapturedMacro& m : in_.captured.macros()) visitor.macro(m);
    // The exports keep one entry per source, in the same order.
    if (in_.kept.sources().size() != in_.captured.sources().size()) return;
    for (std::size_t i = 0; i < in_.kept.sources().size(); ++i)
        for (const ConditionalGroup& g : in_.kept.sources()[i].conditionals) visitor.conditional(i, g);
}

}  // namespace quorix::index
