#include "metrics/coupling.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorix::metrics {

namespace {

// One text per function: its name, and for a file's own function the file.
std::string function_key(const std::string& name, bool own, const std::string& file) {
    std::string key = name;
    if (own) {
        key.push_back('\0');
        key += file;
    }
    return key;
}

}  // namespace

void complete_fan_in(MetricsList& run) {
    // Each calling function gets a number; each called one the numbers of
    // its callers.
    std::unordered_map<std::string, int> caller_ids;
    std::unordered_map<std::string, std::vector<int>> callers;
    for (const FunctionMetrics& m : run) {
        const auto it =
            caller_ids.try_emplace(function_key(m.name, m.own_scope, m.file), static_cast<int>(caller_ids.size())).first;
        for (const CalleeName& c : m.callees) callers[function_key(c.name, c.local, m.file)].push_back(it->second);
    }
    for (auto& [key, ids] : callers) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    for (FunctionMetrics& m : run) {
        auto it = callers.find(function_key(m.name, m.own_scope, m.file));
        m.fan_in = it == callers.end() ? 0 : static_cast<int>(it->second.size());
    }
}

}  // namespace quorix::metrics
