#include "site/site_model.hpp"

#include <algorithm>
#include <unordered_set>

#include "metrics/metrics_lookup.hpp"
#include "site/html_text.hpp"

namespace quorix::site {

using analysis::FunctionEntry;
using analysis::FunctionRecord;

std::string part_file(const std::string& base, int part) {
    return part == 0 ? base + ".html" : base + "-" + std::to_string(part + 1) + ".html";
}

SiteModel::SiteModel(const RunContext& context, const analysis::FunctionTable& table,
                     const analysis::XrefTree& tree, const exports::KeptSources& kept, const SiteCapture& capture,
                     const metrics::MetricsList& metrics)
    : ctx(context), graph(table), xref(tree), keep_utf8(context.extended.modern) {
    index_sources(kept, capture);
    index_lines();
    index_headers();
    index_metrics(metrics);
}

// Each definition's record, asked for in the order the JSON export asks,
// so that definitions that share file, line and name get theirs alike.
void SiteModel::index_metrics(const metrics::MetricsList& metrics) {
    if (metrics.empty()) return;
    metrics::MetricsLookup lookup(metrics);
    for (const FunctionEntry* e : graph.functions())
        for (const FunctionRecord* d : graph.definitions(e))
            if (const metrics::FunctionMetrics* m = lookup.take(*d->file, d->line, e->name)) metrics_.emplace(d, m);
}

const metrics::FunctionMetrics* SiteModel::metrics_of(const FunctionRecord* definition) const {
    auto it = metrics_.find(definition);
    return it == metrics_.end() ? nullptr : it->second;
}

const metrics::FunctionMetrics* SiteModel::metrics_of(const FunctionEntry* e) const {
    const auto& definitions = graph.definitions(e);
    for (const FunctionRecord* d : definitions)
        if (d->file == e->definition_file && d->line == e->definition_line) return metrics_of(d);
    return definitions.empty() ? nullptr : metrics_of(definitions.front());
}

std::string SiteModel::site_text(std::string_view bytes) const { return site::site_text(bytes, keep_utf8); }

void SiteModel::index_sources(const exports::KeptSources& kept, const SiteCapture& capture) {
    for (const SiteSource& s : capture.sources()) {
        SourceInfo info;
        info.capture = &s;
        info.kept = &kept.sources()[s.kept_index];
        info.base = "s/" + std::to_string(sources_.size());
        by_file_.emplace(s.file, static_cast<int>(sources_.size()));
        source_by_path_.try_emplace(info.kept->path, static_cast<int>(sources_.size()));
        sources_.push_back(std::move(info));
    }
}

int SiteModel::source_of(const std::string* file) const {
    auto it = by_file_.find(file);
    return it == by_file_.end() ? -1 : it->second;
}

int SiteModel::header_of_path(const std::string& path) const {
    auto it = header_by_path_.find(path);
    return it == header_by_path_.end() ? -1 : it->second;
}

std::string SiteModel::page_of_path(const std::string& path) const {
    if (auto it = source_by_path_.find(path); it != source_by_path_.end()) return sources_[it->second].base + ".html";
    if (const int h = header_of_path(path); h >= 0) return headers_[h].base + ".html";
    return {};
}

std::string SiteModel::line_href(int source, int line) const {
    return part_file(sources_[source].base, part_of_line(line)) + "#L" + std::to_string(line);
}

std::string SiteModel::place_href(const std::string* file, int line) const {
    const int s = source_of(file);
    return s < 0 ? std::string() : line_href(s, line);
}

std::string SiteModel::call_target(const FunctionEntry* callee, const std::string* file) const {
    for (const FunctionRecord* d : graph.definitions(callee))
        if (d->file == file) return place_href(d->file, d->line);
    if (!exports::is_placeholder(callee->definition_file)) {
        std::string href = place_href(callee->definition_file, callee->definition_line);
        if (!href.empty()) return href;
    }
    return function_href(callee);
}

void SiteModel::index_lines() {
    for (const FunctionEntry* e : graph.functions()) {
        for (const FunctionRecord* d : graph.definitions(e)) {
            const int s = source_of(d->file);
            if (s < 0) continue;
            sources_[s].links[d->line].push_back({e, d->file, true});
            ++sources_[s].definitions;
        }
    }
    for (const exports::Call& c : graph.calls()) {
        const int s = source_of(c.site->file);
        if (s < 0) continue;
        sources_[s].links[c.site->line].push_back({c.site->entry, c.site->file, false});
    }
}

namespace {

// The record that holds each record of list (its #include stands in that
// record's file): the nearest record before it one level up, or none
// (-1) at level 1, where the source itself holds it.  The records still
// open (each one level deeper than the one below it) stand on a stack, so
// that the list is read once.
std::vector<long> holders_of(const preprocessor::IncludeList& list) {
    std::vector<long> holders(list.size(), -1);
    std::vector<size_t> open;
    for (size_t i = 0; i < list.size(); ++i) {
        while (!open.empty() && list[open.back()].level >= list[i].level) open.pop_back();
        if (list[i].level > 1 && !open.empty()) holders[i] = static_cast<long>(open.back());
        open.push_back(i);
    }
    return holders;
}

}  // namespace

void SiteModel::index_headers() {
    std::unordered_set<std::string_view> seen;
    for (const SourceInfo& s : sources_)
        for (const preprocessor::IncludeRecord& r : s.kept->includes)
            if (!r.found_path.empty() && !source_by_path_.contains(r.found_path)) seen.insert(r.found_path);
    std::vector<std::string> paths(seen.begin(), seen.end());
    std::sort(paths.begin(), paths.end());
    for (const std::string& p : paths) {
        header_by_path_.emplace(p, static_cast<int>(headers_.size()));
        headers_.push_back({p, "h/" + std::to_string(headers_.size()), {}, {}, nullptr, 0});
    }
    // Each header's includes so far, to keep each path once in first use order.
    std::vector<std::unordered_set<std::string_view>> included(headers_.size());
    for (size_t si = 0; si < sources_.size(); ++si) index_includes(static_cast<int>(si), included);
}

// The records of one source's include list: who includes each header, and
// what each header includes.
void SiteModel::index_includes(int source, std::vector<std::unordered_set<std::string_view>>& included) {
    const preprocessor::IncludeList& list = sources_[source].kept->includes;
    const std::vector<long> holders = holders_of(list);
    std::vector<int> header_of_record(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const preprocessor::IncludeRecord& r = list[i];
        const int h = header_of_record[i] = header_of_path(r.found_path);
        const long holder = holders[i];
        const std::string& includer = holder < 0 ? sources_[source].kept->path : list[holder].found_path;
        if (h >= 0) {
            HeaderInfo& header = headers_[h];
            header.included_by.push_back({source, &includer, r.line});
            if (header.first_list == nullptr) {
                header.first_list = &list;
                header.first_record = i;
            }
        }
        if (const int by = holder < 0 ? -1 : header_of_record[holder]; by >= 0 && !r.found_path.empty())
            if (included[by].insert(r.found_path).second) headers_[by].includes.push_back(r.found_path);
    }
}

}  // namespace quorix::site
