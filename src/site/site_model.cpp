#include "site/site_model.hpp"

#include <algorithm>
#include <future>
#include <system_error>
#include <unordered_set>

#include "metrics/metrics_lookup.hpp"
#include "site/html_text.hpp"

namespace quorix::site {

using analysis::FunctionEntry;
using analysis::FunctionRecord;

std::string part_file(const std::string& base, int part) {
    return part == 0 ? base + ".html" : base + "-" + std::to_string(part + 1) + ".html";
}

SiteModel::SiteModel(const RunContext& context, const exports::CallGraph& call_graph,
                     const analysis::XrefTree& tree, const exports::KeptSources& kept, const SiteCapture& capture,
                     const metrics::MetricsList& metrics)
    : ctx(context), graph(call_graph), xref(tree), xref_uses(tree), keep_utf8(context.extended.modern) {
    index_sources(kept, capture);
    // The headers touch other parts of the sources' entries than the
    // lines do, and the figures none: the three are made side by side.
    std::future<void> headers = std::async(std::launch::async, [this] {
        index_headers();
        index_readers();
    });
    std::future<void> figures = std::async(std::launch::async, [this, &metrics] { index_metrics(metrics); });
    index_lines();
    headers.get();
    figures.get();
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

std::string SiteModel::shown(const std::string& name) const {
    const int s = source_of(&name);
    return s >= 0 ? sources_[s].shown_file : site_text(name);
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
    for (SourceInfo& info : sources_) {
        info.page = page_of_path(info.kept->path);
        info.shown_path = site_text(info.kept->path);
        info.shown_name = site_text(info.kept->name);
        info.shown_file = site_text(*info.capture->file);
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

std::string SiteModel::page_of_record(int source, size_t record) const {
    const SourceInfo& s = sources_[source];
    const int h = s.record_headers[record];
    return h >= 0 ? headers_[h].base + ".html" : page_of_path(s.kept->includes[record].found_path);
}

std::string SiteModel::page_of_includer(const IncludeUse& use) const {
    if (use.includer_header >= 0) return headers_[use.includer_header].base + ".html";
    return use.in_source ? sources_[use.includer_source].page : page_of_path(*use.includer_path);
}

std::string SiteModel::shown_record(int source, size_t record) const {
    const SourceInfo& s = sources_[source];
    const int h = s.record_headers[record];
    return h >= 0 ? headers_[h].shown : site_text(s.kept->includes[record].found_path);
}

std::string SiteModel::shown_includer(const IncludeUse& use) const {
    if (use.includer_header >= 0) return headers_[use.includer_header].shown;
    return use.in_source ? sources_[use.includer_source].shown_path : site_text(*use.includer_path);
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

// The headers are the files the sources' include lists found that are no
// source of the run, in path order.  Each record's path is looked up once:
// the paths by first use give each a number, and the headers' numbers
// follow from them.
void SiteModel::index_headers() {
    std::unordered_map<std::string_view, int> number;  // by path, in first use order
    std::vector<std::string_view> paths;
    std::vector<std::vector<int>> numbers(sources_.size());
    for (size_t si = 0; si < sources_.size(); ++si) {
        const preprocessor::IncludeList& list = sources_[si].kept->includes;
        numbers[si].reserve(list.size());
        for (const preprocessor::IncludeRecord& r : list) {
            auto [it, added] = number.try_emplace(r.found_path, static_cast<int>(paths.size()));
            if (added) paths.push_back(r.found_path);
            numbers[si].push_back(it->second);
        }
    }
    std::vector<int> by_path;  // path numbers of the headers, by path
    for (size_t n = 0; n < paths.size(); ++n)
        if (!paths[n].empty() && !source_by_path_.contains(std::string(paths[n]))) by_path.push_back(static_cast<int>(n));
    std::sort(by_path.begin(), by_path.end(), [&](int a, int b) { return paths[a] < paths[b]; });
    std::vector<int> header_of_number(paths.size(), -1);
    for (int n : by_path) {
        header_of_number[n] = static_cast<int>(headers_.size());
        header_by_path_.emplace(std::string(paths[n]), static_cast<int>(headers_.size()));
        const int h = static_cast<int>(headers_.size());
        headers_.push_back({std::string(paths[n]), page_folder("h", h) + "/" + std::to_string(h), site_text(paths[n]),
                            {}, {}, nullptr, 0, -1, {}, -1});
    }
    for (size_t si = 0; si < sources_.size(); ++si) {
        std::vector<int>& headers = sources_[si].record_headers;
        headers.reserve(numbers[si].size());
        for (int n : numbers[si]) headers.push_back(header_of_number[n]);
    }
    // Each header's includes so far (by path number), to keep each path once
    // in first use order.  The headers are shared out by number over
    // INCLUDE_PARTS threads, each reading every list in order and keeping
    // the records of its own headers: each header's lists come out as one
    // reading in order makes them.
    std::vector<std::unordered_set<int>> included(headers_.size());
    const auto part = [&](int k) {
        for (size_t si = 0; si < sources_.size(); ++si)
            index_includes(static_cast<int>(si), numbers[si], included, k, INCLUDE_PARTS);
    };
    std::vector<std::future<void>> others;
    for (int k = 1; k < INCLUDE_PARTS; ++k) {
        try {
            others.push_back(std::async(std::launch::async, part, k));
        } catch (const std::system_error&) {
            part(k);
        }
    }
    part(0);
    for (std::future<void>& f : others) f.get();
}

// Each header's sources, and the lists of more than READERS_SHOWN
// sources shared, numbered in the order of their first headers.
void SiteModel::index_readers() {
    std::map<std::vector<int>, size_t> shared;
    for (size_t h = 0; h < headers_.size(); ++h) {
        HeaderInfo& header = headers_[h];
        for (const IncludeUse& u : header.included_by)
            if (header.readers.empty() || header.readers.back() != u.includer_source)
                header.readers.push_back(u.includer_source);
        std::sort(header.readers.begin(), header.readers.end());
        header.readers.erase(std::unique(header.readers.begin(), header.readers.end()), header.readers.end());
        if (header.readers.size() <= READERS_SHOWN) continue;
        auto [it, added] = shared.try_emplace(header.readers, reader_sets_.size());
        if (added) reader_sets_.push_back({header.readers, {}, static_cast<int>(reader_sets_.size())});
        reader_sets_[it->second].headers.push_back(static_cast<int>(h));
        header.reader_set = static_cast<int>(it->second);
    }
}

// The records of one source's include list (with their path numbers): who
// includes each header, and what each header includes.
void SiteModel::index_includes(int source, const std::vector<int>& numbers,
                               std::vector<std::unordered_set<int>>& included, int part, int parts) {
    const preprocessor::IncludeList& list = sources_[source].kept->includes;
    const std::vector<int>& headers = sources_[source].record_headers;
    const std::vector<long> holders = holders_of(list);
    for (size_t i = 0; i < list.size(); ++i) {
        const preprocessor::IncludeRecord& r = list[i];
        const long holder = holders[i];
        const int by = holder < 0 ? -1 : headers[holder];
        if (const int h = headers[i]; h >= 0 && h % parts == part) {
            HeaderInfo& header = headers_[h];
            const std::string& includer = holder < 0 ? sources_[source].kept->path : list[holder].found_path;
            header.included_by.push_back({source, &includer, by, holder < 0, r.line});
            if (header.first_list == nullptr) {
                header.first_list = &list;
                header.first_record = i;
                header.first_source = source;
            }
        }
        if (by >= 0 && by % parts == part && !r.found_path.empty() && included[by].insert(numbers[i]).second)
            headers_[by].includes.push_back(r.found_path);
    }
}

}  // namespace quorix::site
