// The call tree is drawn from the records in place order: the calls of a
// definition are the call records that follow it up to the next definition.
// A callee's subtree is the subtree of the first definition of its function
// in that order (under --modern a file's static function is a function of
// its own).  The path from the root to the call being written and the
// line prefix grow with the depth, so any depth up to tree_depth is drawn
// whole and the recursion test always sees the whole path.
#include "reports/call_tree_report.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "common/fatal.hpp"
#include "common/format.hpp"
#include "common/names.hpp"
#include "common/messages.hpp"
#include "common/tree_marks.hpp"
#include "reports/report_file.hpp"

namespace quorix::reports {

using analysis::FunctionEntry;
using analysis::FunctionRecord;
using analysis::FunctionTable;
using analysis::KIND_DEFINITION;

namespace {

bool is_call(const FunctionRecord& r) { return r.kind > KIND_DEFINITION; }

class CallTreeWriter {
public:
    CallTreeWriter(const RunContext& ctx, const FunctionTable& table, platform::OutputFile& out)
        : ctx_(ctx), out_(out), sorted_(sort_by_place(table)), expanded_at_root_(sorted_.size(), 0) {
        for (size_t i = 0; i < sorted_.size(); ++i) {
            if (sorted_[i]->kind != KIND_DEFINITION) continue;
            first_definition_.try_emplace(sorted_[i]->entry, static_cast<int>(i));
            first_definition_of_name_.try_emplace(sorted_[i]->entry->name, static_cast<int>(i));
        }
    }

    // A run that chose its language is told on the console of a listed name
    // that no source defines; the progress text then starts again below.
    void warn_undefined(const std::string& name) {
        if (!ctx_.language_chosen) return;
        ctx_.console.write(fill_text(ctx_.language, TXT_WARNING_UNDEFINED_LISTED, name));
        ctx_.console.write(std::string("\n") + ctx_.text(MSG_PROGRESS_CALL_TREE));
    }

    void write_roots() {
        if (!ctx_.options.mode(MODE_FUNCTION_LIST)) {
            for (size_t i = 0; i < sorted_.size(); ++i)
                if (sorted_[i]->kind == KIND_DEFINITION) print_tree_root(static_cast<int>(i));
            return;
        }
        for (const std::string& listed : ctx_.function_list) {
            const std::string name = ctx_.listed_name(listed);
            const int i = find_definition_index(name);
            if (i < 0) {
                out_.print(ctx_.text(TXT_FUNCTION_UNDEFINED), cut_name(name).c_str());
                out_.write(ctx_.text(TXT_FUNCTION_NOT_FOUND));
                warn_undefined(name);
            } else {
                print_tree_root(i);
            }
        }
    }

private:
    int find_definition_index(const FunctionEntry* e) const {
        auto it = first_definition_.find(e);
        return it == first_definition_.end() ? -1 : it->second;
    }
    // A listed name: the first definition of that name in place order,
    // whichever function of that name it defines.
    int find_definition_index(const std::string& name) const {
        auto it = first_definition_of_name_.find(name);
        return it == first_definition_of_name_.end() ? -1 : it->second;
    }

    void print_tree_root(int i) {
        const FunctionRecord& r = *sorted_[i];
        const std::string name = cut_name(r.entry->name);
        ctx_.console.write(format("  %-12s\x1b[14D", name.substr(0, 11).c_str()));
        out_.print(ctx_.text(TXT_FUNCTION_ROOT), name.c_str());
        out_.print("%11s:", r.file->c_str());
        out_.print("%4d:", r.line);
        out_.print("%s", name.c_str());
        ++root_serial_;
        current_depth_ = 0;
        ancestor_path_.assign(1, r.entry);
        print_call_subtree(i, ":");
    }

    // The caller has written the function's name; this finishes its line
    // and writes the lines of its calls.
    void print_call_subtree(int i, const std::string& prefix) {
        const FunctionEntry& self = *sorted_[i]->entry;
        out_.print(" %s <%s:%d>\n", self.comment.c_str(), self.definition_file->c_str(), self.definition_line);

        const int end = end_of_calls(i);
        int last_call = -1;
        for (int j = i + 1; j < end; ++j)
            if (is_call(*sorted_[j])) last_call = j;

        for (int j = i + 1; j < end; ++j) {
            const FunctionRecord& call = *sorted_[j];
            if (!is_call(call)) continue;
            const bool last = j == last_call;
            out_.print("%11s:", call.file->c_str());
            out_.print("%4d", call.line);
            out_.write(prefix);
            out_.write(FULL_WIDTH_SPACE);
            out_.write(last ? LAST_BRANCH_MARK : BRANCH_MARK);
            out_.write(cut_name(call.entry->name));

            ++current_depth_;
            // One entry per function: one per name, but for the functions
            // local to a file (--modern), which are other functions.
            const bool recursive = std::find(ancestor_path_.begin(), ancestor_path_.begin() + current_depth_,
                                             call.entry) != ancestor_path_.begin() + current_depth_;
            ancestor_path_.resize(current_depth_);
            ancestor_path_.push_back(call.entry);

            if (recursive) {
                out_.write(ctx_.text(TXT_RECURSIVE));
            } else if (const int k = find_definition_index(call.entry); k < 0) {
                out_.write("\n");
            } else {
                const bool expanded = expanded_at_root_[k] == root_serial_;
                if (expanded) out_.write(ctx_.text(TXT_SEEN_ABOVE));
                if (current_depth_ < ctx_.options.tree_depth && !expanded) {
                    std::string child_prefix = prefix;
                    child_prefix += last ? "　　" : std::string(FULL_WIDTH_SPACE) + VERTICAL_MARK;
                    print_call_subtree(k, child_prefix);
                    expanded_at_root_[k] = root_serial_;
                } else {
                    out_.write("\n");
                }
            }
            --current_depth_;
        }
    }

    // One past the last record that can be a call of definition i.
    int end_of_calls(int i) const {
        int j = i + 1;
        while (j < static_cast<int>(sorted_.size()) && sorted_[j]->kind != KIND_DEFINITION) ++j;
        return j;
    }

    const RunContext& ctx_;
    platform::OutputFile& out_;
    std::vector<const FunctionRecord*> sorted_;
    std::unordered_map<const FunctionEntry*, int> first_definition_;
    std::unordered_map<std::string, int> first_definition_of_name_;
    // expanded_at_root_[k] == root_serial_: k's subtree is already written
    // under the current root.
    std::vector<int> expanded_at_root_;
    int root_serial_ = 0;
    int current_depth_ = 0;
    std::vector<const FunctionEntry*> ancestor_path_;
};

}  // namespace

std::vector<const FunctionRecord*> sort_by_place(const FunctionTable& table) {
    std::vector<const FunctionRecord*> sorted;
    sorted.reserve(table.records().size());
    for (const FunctionRecord& r : table.records()) sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), [](const FunctionRecord* a, const FunctionRecord* b) {
        if (const int c = a->file->compare(*b->file); c != 0) return c < 0;
        return a->line < b->line;
    });
    return sorted;
}

void write_call_tree(const RunContext& ctx, const FunctionTable& table) {
    if (!ctx.options.output(OUT_CALL_TREE)) return;
    ctx.console.write(ctx.text(MSG_PROGRESS_CALL_TREE));
    auto out = create_report(ctx, ctx.options.combined_name + ".TRE", TXT_TRE_OPEN_FAILURE);
    out->write(ctx.text(TXT_REPORT_BANNER));
    out->write(ctx.text(MSG_TITLE_CALL_TREE));
    out->write(RULE_LINE);
    if (table.definition_count() == 0) {
        out->print("\n%s", ctx.text(TXT_NO_FUNCTIONS));
    } else {
        CallTreeWriter writer(ctx, table, *out);
        writer.write_roots();
    }
    close_report(*out, TXT_TRE_OPEN_FAILURE, ctx.options.combined_name + ".TRE");
    ctx.console.write(format("%14s\x1b[36D", " "));
}

}  // namespace quorix::reports
