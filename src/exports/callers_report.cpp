// The reverse tree is written with an explicit stack of pending rows, so
// that its depth does not rest on the program's call stack.
#include "exports/callers_report.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/messages.hpp"
#include "common/tree_marks.hpp"
#include "exports/call_graph.hpp"
#include "reports/report_file.hpp"

namespace quorix::exports {

using analysis::FunctionEntry;

namespace {

// Writes one function at a time: a heading row, then the tree of its callers. One writer serves
// the whole report, and only expanded_ carries state, which is cleared for each tree.
class CallersWriter {
public:
    CallersWriter(const RunContext& ctx, const CallGraph& graph, platform::OutputFile& out)
        : ctx_(ctx), graph_(graph), out_(out) {}

    void write_function(const FunctionEntry* e) {
        out_.print(ctx_.text(TXT_FUNCTION_ROOT), e->full_name().c_str());
        out_.print("%11s:", e->definition_file->c_str());
        out_.print("%4d:", e->definition_line);
        out_.print("%s\n", e->full_name().c_str());
        // calls_to() gives an empty list for a function nobody calls, so such a function gets a
        // note in place of a tree.
        if (graph_.calls_to(e).empty()) {
            out_.write(ctx_.text(TXT_NO_CALLERS));
            return;
        }
        // Without this, a caller expanded under an earlier function would be cut short here, with
        // a reference to rows that stand in another tree.
        expanded_.clear();
        write_tree(e);
    }

private:
    // One level of rows waiting to be written: the calls that reach a
    // function, the prefix of their rows and how far they have got.
    struct Level {
        // Points into the graph, which must stay unchanged while the tree is written.
        const std::vector<size_t>* calls;
        size_t next;
        std::string prefix;
    };

    void write_tree(const FunctionEntry* root) {
        // path and stack grow and shrink together: path[i] is the function whose callers stack[i]
        // lists.
        std::vector<const FunctionEntry*> path{root};
        std::vector<Level> stack{{&graph_.calls_to(root), 0, ":"}};
        while (!stack.empty()) {
            // This reference is good only until the push at the end of the loop, which may move
            // the levels; the child's prefix is therefore built before it.
            Level& level = stack.back();
            if (level.next == level.calls->size()) {
                stack.pop_back();
                path.pop_back();
                continue;
            }
            // next is advanced before last is worked out: on the third of three calls it becomes
            // 3, equal to the size, and the row gets the closing branch.
            const Call& call = graph_.calls()[(*level.calls)[level.next++]];
            const bool last = level.next == level.calls->size();
            const FunctionEntry* caller = CallGraph::caller(call);
            out_.print("%11s:", call.site->file->c_str());
            out_.print("%4d", call.site->line);
            out_.write(level.prefix);
            out_.write(FULL_WIDTH_SPACE);
            out_.write(last ? LAST_BRANCH_MARK : BRANCH_MARK);
            if (caller == nullptr) {
                out_.write("?\n");
                continue;
            }
            out_.write(caller->full_name());
            out_.print("  <%s:%d>", call.definition->file->c_str(), call.definition->line);

            const int depth = static_cast<int>(stack.size());  // 1 for a direct caller
            // The root is on the path too, so a function that calls itself is caught on its first
            // row. Following such a caller would never end.
            if (std::find(path.begin(), path.end(), caller) != path.end()) {
                out_.write(ctx_.text(TXT_RECURSIVE));
                continue;
            }
            const bool expanded = expanded_.contains(caller);
            if (expanded) out_.write(ctx_.text(TXT_SEEN_ABOVE));
            out_.write("\n");
            // With a tree_depth of 1 only direct callers appear. A caller cut off by depth is not
            // put in expanded_, so it can still be expanded where it turns up nearer the root.
            if (expanded || depth >= ctx_.options.tree_depth) continue;
            expanded_.insert(caller);
            std::string child_prefix = level.prefix;
            // Below a last row the branch has ended, so its column stays blank; otherwise the
            // vertical mark carries it down to the next sibling.
            child_prefix += last ? "　　" : std::string(FULL_WIDTH_SPACE) + VERTICAL_MARK;
            path.push_back(caller);
            stack.push_back({&graph_.calls_to(caller), 0, std::move(child_prefix)});
        }
    }

    const RunContext& ctx_;
    const CallGraph& graph_;
    platform::OutputFile& out_;
    std::unordered_set<const FunctionEntry*> expanded_;  // under the current function
};

}  // namespace

void write_callers_report(const RunContext& ctx, const CallGraph& graph) {
    // Tested before the report is created, so no file is made unless the report was asked for.
    if (!ctx.extended.callers) return;
    ctx.console.write(ctx.text(TXT_CALLERS_PROGRESS));
    auto out = reports::create_report(ctx, ctx.options.combined_name + ".CLR", TXT_CLR_OPEN_FAILURE);
    out->write(ctx.text(TXT_REPORT_BANNER));
    out->write(ctx.text(TXT_CALLERS_TITLE));
    out->write(RULE_LINE);
    bool any = false;
    CallersWriter writer(ctx, graph, *out);
    for (const FunctionEntry* e : graph.functions()) {
        if (!graph.in_graph(e)) continue;
        writer.write_function(e);
        any = true;
    }
    if (!any) out->print("\n%s", ctx.text(TXT_NO_FUNCTIONS));
    reports::close_report(*out, TXT_CLR_OPEN_FAILURE, ctx.options.combined_name + ".CLR");
}

}  // namespace quorix::exports
