#include "metrics/coupling.hpp"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorix::metrics {

namespace {

// A function: its name, and for a file's own function the file (empty for
// a function of the whole run).  The views point into the records.
struct FunctionKey {
    std::string_view name;
    std::string_view scope;
    bool operator==(const FunctionKey&) const = default;
};

struct FunctionKeyHash {
    size_t operator()(const FunctionKey& k) const {
        const size_t h = std::hash<std::string_view>{}(k.name);
        return k.scope.empty() ? h : h ^ (std::hash<std::string_view>{}(k.scope) * 31);
    }
};

FunctionKey key_of(const std::string& name, bool own, const std::string& file) {
    return {name, own ? std::string_view(file) : std::string_view()};
}

}  // namespace

void settle_callees(FunctionMetrics& m) {
    std::vector<CalleeName>& callees = m.callees;
    std::sort(callees.begin(), callees.end());
    callees.erase(std::unique(callees.begin(), callees.end()), callees.end());
    m.fan_out = static_cast<int>(callees.size());
}

void complete_fan_in(MetricsList& run) {
    // Each calling function gets a number; each called one the numbers of
    // its callers.
    std::unordered_map<FunctionKey, int, FunctionKeyHash> caller_ids;
    std::unordered_map<FunctionKey, std::vector<int>, FunctionKeyHash> callers;
    caller_ids.reserve(run.size());
    for (const FunctionMetrics& m : run) {
        const int id =
            caller_ids.try_emplace(key_of(m.name, m.own_scope, m.file), static_cast<int>(caller_ids.size()))
                .first->second;
        for (const CalleeName& c : m.callees) callers[key_of(c.name, c.local, m.file)].push_back(id);
    }
    for (auto& [key, ids] : callers) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    for (FunctionMetrics& m : run) {
        auto it = callers.find(key_of(m.name, m.own_scope, m.file));
        m.fan_in = it == callers.end() ? 0 : static_cast<int>(it->second.size());
    }
}

}  // namespace quorix::metrics
