// The rows of the project index a run makes, walked in the order the full
// writer writes them, with names and paths as the run knows them rather
// than the ids a database gives them.  The digests read the walk
// (row_digests.hpp): each source's rows and each file's rows, encoded and
// digested; the rows of the sources and files whose digest changed are
// written from that encoding into a database that holds the rest already
// (index_delta.hpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/function_table.hpp"
#include "analysis/xref_tree.hpp"
#include "common/conditional_groups.hpp"
#include "exports/kept_sources.hpp"
#include "index/source_capture.hpp"
#include "metrics/function_metrics.hpp"

namespace quorix::index {

// What the rows are made from: the run's merged results.
struct RowInputs {
    const analysis::FunctionTable& table;
    const analysis::XrefTree& xref_tree;
    const exports::KeptSources& kept;
    const CapturedRun& captured;
    const metrics::MetricsList& figures;
};

// A definition of a source (numbered from 0 in the captured run).
struct FunctionRow {
    std::string_view name;
    int line = 0;
    int end_line = 0;
    int body_line = 0;
    bool file_local = false;
    std::optional<std::size_t> prototype_source;  // the source whose file holds its own prototype
    int prototype_line = 0;
    const metrics::FunctionMetrics* figures = nullptr;  // null: no metrics row
};

class RowVisitor {
public:
    virtual ~RowVisitor() = default;
    virtual void file_read(std::size_t source, PathId file) = 0;
    // The calls after a definition, up to the next definition of that
    // source, are in its body when with_caller says so.
    virtual void function(std::size_t source, const FunctionRow& row) = 0;
    virtual void call(std::size_t source, bool with_caller, std::string_view callee, int line, int depth) = 0;
    // lines: as the identifiers table keeps them (line_list.hpp).
    virtual void identifier(std::size_t source, std::string_view name, std::string_view lines) = 0;
    virtual void conditional(std::size_t source, const ConditionalGroup& group) = 0;
    virtual void include(const CapturedInclude& row) = 0;
    virtual void macro(const CapturedMacro& row) = 0;
};

// The orders the rows are written in, made once for every walk and the
// full writer: the definitions and calls in place order (file name, then
// line, as the call tree has them; the other records left out), the
// cross-reference's names in name order.
struct RowOrder {
    std::vector<const analysis::FunctionRecord*> by_place;
    std::vector<std::uint32_t> names;
};
RowOrder order_rows(const RowInputs& in);

// Which source each of the run's name copies stands for.
class SourceOfCopy {
public:
    explicit SourceOfCopy(const CapturedRun& captured);
    std::optional<std::size_t> operator()(const std::string* copy) const {
        auto it = map_.find(copy);
        return it == map_.end() ? std::nullopt : std::optional(it->second);
    }

private:
    std::unordered_map<const std::string*, std::size_t> map_;
};

// Every row, per table in the order the full writer writes them, in
// parts that may be walked at once, each with a visitor of its own: the
// files read, the identifiers (of a range of the names), the definitions
// and calls, the preprocessor's rows (#include and #define of each file,
// then the #if groups of each source).  Walked one after the other, in
// that order, they give the rows in the writer's order.
class RowWalk {
public:
    RowWalk(const RowInputs& in, const RowOrder& order) : in_(in), order_(order), source_of_(in.captured) {}
    void files_read(RowVisitor& visitor) const;
    // The names numbered first to last (excluded) in name order.
    void identifiers(std::size_t first, std::size_t last, RowVisitor& visitor) const;
    std::size_t name_count() const { return order_.names.size(); }
    void functions_and_calls(RowVisitor& visitor) const;
    void preprocessor_rows(RowVisitor& visitor) const;

private:
    const RowInputs& in_;
    const RowOrder& order_;
    const SourceOfCopy source_of_;
};

}  // namespace quorix::index
