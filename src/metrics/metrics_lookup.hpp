// Finding the figures of a definition from what an output knows of it: its
// file, its line as the definition report gives it, and its name.  Where
// several definitions share all three (a macro that defines two functions
// of one name on one line), they are handed out in definition order, one
// per question.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "metrics/function_metrics.hpp"

namespace quorix::metrics {

class MetricsLookup {
public:
    explicit MetricsLookup(const MetricsList& run);

    // The next record of that definition not handed out yet, or null.
    const FunctionMetrics* take(std::string_view file, int line, std::string_view name);

private:
    static std::string key(std::string_view file, int line, std::string_view name);

    struct Records {
        std::vector<const FunctionMetrics*> list;
        size_t next = 0;
    };
    std::unordered_map<std::string, Records> by_key_;
};

}  // namespace quorix::metrics
