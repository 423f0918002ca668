// Row layout of the cross-reference reports.  With tab stops every eight
// columns the continuation of the run-wide report (a line feed, six tabs,
// a space) puts the next number at column 49, under the first one after
// the 14-character file column and the 35-character name column; the
// per-function continuation (four tabs, three spaces) puts it at column 35.
// The run-wide report is made in chunks of names on a few threads, and the
// chunks written in name order: the same bytes as one after the other.
#include "reports/xref_writer.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/format.hpp"
#include "common/names.hpp"
#include "driver/ordered_pipeline.hpp"

namespace quorix::reports {

using platform::OutputFile;

namespace {

// One row group: the name column (the name on the first row only), the
// file column first in the run-wide report.
void append_row(std::string& row, const std::string* file, std::string_view name, std::span<const int> lines,
                const XrefLayout& layout) {
    if (file != nullptr) {
        append_padded(row, *file, 11, layout.right_align);
        row += " : ";
    }
    // The name as the report shows it: the classic width whatever the run kept.
    if (name.size() < static_cast<size_t>(MAX_NAME_LENGTH))
        append_padded(row, name, 32, layout.right_align);
    else
        append_padded(row, cut_name(name), 32, layout.right_align);
    row += " : ";
    const char* continuation =
        layout.references_per_line == ALL_FILES_REFERENCES_PER_LINE ? "\n\t\t\t\t\t\t " : "\n\t\t\t\t   ";
    int row_count = -1;
    for (int line : lines) {
        if (++row_count == layout.references_per_line) {
            row += continuation;
            row_count = 0;
        }
        row.push_back(' ');
        append_decimal(row, line, 4);
    }
    row.push_back('\n');
}

// The names of the tree a chunk holds: the run-wide report is made chunk by
// chunk, side by side, and written in order.
constexpr std::size_t NAMES_PER_CHUNK = 4096;

// The rows of the names numbered numbers, in that order.
std::string format_names(const analysis::XrefTree& tree, std::span<const std::uint32_t> numbers,
                         const XrefLayout& layout) {
    std::string text;
    for (std::uint32_t number : numbers) {
        // Later rows of a name leave its column blank.
        std::string_view name = tree.name(number);
        tree.for_each_place(number, [&](const std::string& file, std::span<const int> lines) {
            append_row(text, &file, name, lines, layout);
            name = " ";
        });
    }
    return text;
}

using ChunkPipeline = driver::OrderedPipeline<std::size_t, std::string>;

// The names of the chunk beginning at begin.
std::span<const std::uint32_t> chunk_at(std::span<const std::uint32_t> order, std::size_t begin) {
    return order.subspan(begin, std::min(NAMES_PER_CHUNK, order.size() - begin));
}

// The chunks of names beginning at each multiple of NAMES_PER_CHUNK in
// order, made on threads workers and handed in order to the writing *out;
// null when no thread is to be had.
std::unique_ptr<ChunkPipeline> chunk_pipeline(platform::OutputFile* const& out, const analysis::XrefTree& tree,
                                              std::span<const std::uint32_t> order, const XrefLayout& layout,
                                              unsigned workers) {
    try {
        return std::make_unique<ChunkPipeline>(
            workers, 2 * static_cast<std::size_t>(workers),
            [&tree, &layout, order](const std::size_t& begin) {
                return format_names(tree, chunk_at(order, begin), layout);
            },
            [&out](std::size_t&, const std::function<std::string&()>& text) { out->write(text()); });
    } catch (const std::system_error&) {
        return nullptr;
    }
}

}  // namespace

// The chunks of the rows, the first window of them added to the pipeline
// (and so begun) on construction; the writing adds the rest as it goes.
struct XrefRowsAhead::Chunks {
    Chunks(const analysis::XrefTree& t, std::vector<std::uint32_t> o, const XrefLayout& l)
        : tree(t), order(std::move(o)), layout(l) {}
    const analysis::XrefTree& tree;
    const std::vector<std::uint32_t> order;
    const XrefLayout layout;
    platform::OutputFile* out = nullptr;
    std::size_t next = 0;  // the first name of the chunk to add next
    // Last, so that its workers are joined before what they read goes.
    std::unique_ptr<ChunkPipeline> pipeline;
};

XrefRowsAhead::XrefRowsAhead(const analysis::XrefTree& tree, std::vector<std::uint32_t> order,
                             const XrefLayout& layout, unsigned threads)
    : chunks_(std::make_unique<Chunks>(tree, std::move(order), layout)) {
    Chunks& c = *chunks_;
    if (threads > 1 && c.order.size() > NAMES_PER_CHUNK)
        c.pipeline = chunk_pipeline(c.out, c.tree, c.order, c.layout, threads);
    if (c.pipeline == nullptr) return;
    // No chunk is handed to the writing before it has begun: the pipeline
    // hands on only what is more than its window.
    for (std::size_t added = 0; added < 2 * static_cast<std::size_t>(threads) && c.next < c.order.size(); ++added) {
        c.pipeline->add(c.next);
        c.next += NAMES_PER_CHUNK;
    }
}

XrefRowsAhead::~XrefRowsAhead() = default;

void XrefRowsAhead::write(platform::OutputFile& out) {
    Chunks& c = *chunks_;
    c.out = &out;
    if (c.pipeline != nullptr) {
        for (; c.next < c.order.size(); c.next += NAMES_PER_CHUNK) c.pipeline->add(c.next);
        c.pipeline->drain();
        c.pipeline.reset();
        return;
    }
    for (; c.next < c.order.size(); c.next += NAMES_PER_CHUNK)
        out.write(format_names(c.tree, chunk_at(c.order, c.next), c.layout));
}

void write_xref_tree(OutputFile& out, analysis::XrefTree& tree, const XrefLayout& layout, unsigned threads) {
    write_xref_tree(out, tree, layout, threads, tree.names_in_order());
}

void write_xref_tree(OutputFile& out, analysis::XrefTree& tree, const XrefLayout& layout, unsigned threads,
                     const std::vector<std::uint32_t>& order) {
    XrefRowsAhead rows(tree, order, layout, threads);
    write_xref_tree(out, tree, rows);
}

void write_xref_tree(OutputFile& out, analysis::XrefTree& tree, XrefRowsAhead& rows) {
    rows.write(out);
    tree.clear();
}

void write_function_xref(OutputFile& out, analysis::FileXref& names, const XrefLayout& layout) {
    std::string row;
    std::vector<int> lines;
    for (std::uint32_t i : names.names_in_order()) {
        names.lines_of(i, lines);
        row.clear();
        append_row(row, nullptr, names.name(i), lines, layout);
        out.write(row);
    }
    names.clear();
}

}  // namespace quorix::reports
