/*
 * Groups a run's records under one string key per definition, then hands each group out front to
 * back.
 */
#include "metrics/metrics_lookup.hpp"

namespace quorix::metrics {

std::string MetricsLookup::key(std::string_view file, int line, std::string_view name) {
    std::string k(name);
    k.push_back('\0');
    k += std::to_string(line);
    k.push_back('\0');
    k += file;
    return k;
}

MetricsLookup::MetricsLookup(const MetricsList& run) {
    // Stores pointers into run, which must outlive the lookup and not reallocate.
    for (const FunctionMetrics& m : run) by_key_[key(m.file, m.line, m.name)].list.push_back(&m);
}

const FunctionMetrics* MetricsLookup::take(std::string_view file, int line, std::string_view name) {
    auto it = by_key_.find(key(file, line, name));
    // next never goes back, so a second pass over the same definitions gets null.
    if (it == by_key_.end() || it->second.next == it->second.list.size()) return nullptr;
    return it->second.list[it->second.next++];
}

}  // namespace quorix::metrics
