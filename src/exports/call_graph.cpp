/*
 * Turns the function table into a graph of calls and finds which functions an output should show.
 * The constructor numbers the functions by name, then goes once through the records in place
 * order, carrying the latest definition along to tie the calls after it to their caller.
 * reachable_functions reads the finished graph and searches it breadth first, so the first
 * distance stored for a function is its shortest.
 */
#include "exports/call_graph.hpp"

#include <algorithm>
#include <deque>

#include "reports/call_tree_report.hpp"

namespace quorix::exports {

using analysis::FunctionEntry;
using analysis::FunctionRecord;
using analysis::KIND_DEFINITION;

CallGraph::CallGraph(const analysis::FunctionTable& table) : table_(table) {
    for (const FunctionRecord& r : table.records())
        if (ids_.emplace(r.entry, 0).second) functions_.push_back(r.entry);
    std::stable_sort(functions_.begin(), functions_.end(),
                     [](const FunctionEntry* a, const FunctionEntry* b) { return a->full_name() < b->full_name(); });
    // The zeros stored above only marked entries as seen; the numbers hold once the order is
    // final.
    for (size_t i = 0; i < functions_.size(); ++i) ids_[functions_[i]] = static_cast<int>(i);

    const FunctionRecord* definition = nullptr;
    for (const FunctionRecord* r : reports::sort_by_place(table)) {
        if (r->kind == KIND_DEFINITION) {
            definition = r;
            definitions_[r->entry].push_back(r);
            first_defined_.try_emplace(r->entry->name, r->entry);
        } else if (r->kind > KIND_DEFINITION) {
            // An index stays valid while calls_ grows, where a pointer to the element might not.
            const size_t index = calls_.size();
            calls_.push_back({r, definition});
            calls_to_[r->entry].push_back(index);
            if (definition != nullptr) calls_from_[definition->entry].push_back(index);
        }
    }
}

std::unordered_map<const FunctionEntry*, int> reachable_functions(const RunContext& ctx,
                                                                  const CallGraph& graph) {
    std::unordered_map<const FunctionEntry*, int> distance;
    if (!ctx.options.mode(MODE_FUNCTION_LIST)) {
        for (const FunctionEntry* e : graph.functions())
            if (graph.in_graph(e)) distance.emplace(e, 0);
        return distance;
    }
    std::deque<const FunctionEntry*> queue;
    for (const std::string& listed : ctx.function_list) {
        const FunctionEntry* e = graph.first_defined(ctx.listed_name(listed));
        // A name listed twice is queued once.
        if (e != nullptr && distance.emplace(e, 0).second) queue.push_back(e);
    }
    while (!queue.empty()) {
        const FunctionEntry* e = queue.front();
        queue.pop_front();
        const int next = distance[e] + 1;
        // With a tree_depth of 2, functions at distance 0 and 1 are followed, those at 2 are kept
        // but not followed.
        if (next > ctx.options.tree_depth) continue;
        for (size_t i : graph.calls_from(e)) {
            const FunctionEntry* callee = graph.calls()[i].site->entry;
            // A function already reached is refused, which also ends the search on recursive
            // calls.
            if (distance.emplace(callee, next).second) queue.push_back(callee);
        }
    }
    return distance;
}

}  // namespace quorix::exports
