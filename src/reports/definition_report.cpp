// Rows are written from each definition record's entry, so a function
// defined twice shows two identical rows with the entry's last definition
// place.  A prototype line equal to the definition line marks a function
// without a prototype of its own (only the lines are compared).
#include "reports/definition_report.hpp"

#include <algorithm>

#include "common/messages.hpp"
#include "common/names.hpp"
#include "reports/report_file.hpp"

namespace quorix::reports {

using analysis::FunctionEntry;
using analysis::FunctionRecord;
using analysis::FunctionTable;

std::vector<const FunctionRecord*> collect_definitions(const FunctionTable& table) {
    std::vector<const FunctionRecord*> sorted;
    sorted.reserve(static_cast<size_t>(table.definition_count()));
    for (const FunctionRecord& r : table.records())
        if (r.kind == analysis::KIND_DEFINITION) sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), [](const FunctionRecord* a, const FunctionRecord* b) {
        if (const int c = a->entry->prototype_file->compare(*b->entry->prototype_file); c != 0) return c < 0;
        return a->entry->prototype_line < b->entry->prototype_line;
    });
    return sorted;
}

void write_definition_report(const RunContext& ctx, const FunctionTable& table) {
    if (!ctx.writes(OUT_DEFINITIONS)) return;
    ctx.console.write(ctx.text(MSG_PROGRESS_DEFINITIONS));
    auto out = create_report(ctx, ctx.options.combined_name + ".DEF", TXT_DEF_OPEN_FAILURE);
    out->write(ctx.text(TXT_REPORT_BANNER));
    out->print("%s\n", ctx.text(MSG_TITLE_DEFINITIONS));
    out->write(ctx.text(TXT_DEFINITION_COLUMNS));
    out->print("%s\n", RULE_LINE);
    if (table.definition_count() == 0) {
        out->write(ctx.text(TXT_NO_FUNCTIONS));
    } else {
        const bool right = ctx.options.mode(MODE_RIGHT_ALIGN);
        for (const FunctionRecord* r : collect_definitions(table)) {
            const FunctionEntry& e = *r->entry;
            out->print(right ? "%11s:" : "%-11s:", e.prototype_file->c_str());
            out->print("%4d|", e.prototype_line);
            out->print(right ? "%11s:" : "%-11s:", e.definition_file->c_str());
            out->print("%4d:", e.definition_line);
            out->print(right ? "%28s" : "%-28s", cut_name(e.name).c_str());
            // No prototype of its own: the prototype place is the
            // definition place, file and line (the line alone would take a
            // prototype at the same line of another file for none).
            if (e.prototype_line == e.definition_line && *e.prototype_file == *e.definition_file)
                out->write(ctx.text(TXT_NO_PROTOTYPE));
            out->write("\n");
        }
    }
    close_report(*out, TXT_DEF_OPEN_FAILURE, ctx.options.combined_name + ".DEF");
}

}  // namespace quorix::reports
