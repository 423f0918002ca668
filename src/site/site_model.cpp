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

// The path of the file that holds record i of list: the nearest record
// before it one level up, or the source itself at level 1.
const std::string& includer_of(const preprocessor::IncludeList& list, size_t i, const std::string& source_path) {
    if (list[i].level > 1)
        for (size_t j = i; j-- > 0;)
            if (list[j].level < list[i].level) return list[j].found_path;
    return source_path;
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
    for (size_t si = 0; si < sources_.size(); ++si) {
        const preprocessor::IncludeList& list = sources_[si].kept->includes;
        for (size_t i = 0; i < list.size(); ++i) {
            const preprocessor::IncludeRecord& r = list[i];
            const std::string& includer = includer_of(list, i, sources_[si].kept->path);
            const int h = header_of_path(r.found_path);
            if (h >= 0) {
                HeaderInfo& header = headers_[h];
                header.included_by.push_back({static_cast<int>(si), &includer, r.line});
                if (header.first_list == nullptr) {
                    header.first_list = &list;
                    header.first_record = i;
                }
            }
            if (const int by = header_of_path(includer); by >= 0 && !r.found_path.empty()) {
                std::vector<std::string>& into = headers_[by].includes;
                if (std::find(into.begin(), into.end(), r.found_path) == into.end()) into.push_back(r.found_path);
            }
        }
    }
}

}  // namespace quorix::site
