// The calls of one callee form a group; within a group, the calls of one
// file form a file run.  A group starts a row with the callee's definition
// place, its name and the first file; a further file run starts a row
// indented to the file column; a row holds at most five line numbers, and
// further numbers continue on rows indented to the first number's column
// (column 51 with tab stops every eight columns).  Every number has a
// blank before it, also when it has five digits or more.
#include "reports/call_site_report.hpp"

#include <algorithm>

#include "common/format.hpp"
#include "common/names.hpp"
#include "common/messages.hpp"
#include "reports/report_file.hpp"

namespace quorix::reports {

using analysis::FunctionRecord;
using analysis::FunctionTable;

namespace {

// A call line in its five columns.  A number too wide for them gets one
// blank before it, so that it never runs into the number or file name
// before it.
void write_call_line(platform::OutputFile& out, int line) {
    std::string field = format("%5d", line);
    if (field[0] != ' ') field.insert(field.begin(), ' ');
    out.write(field);
}

}  // namespace

std::vector<const FunctionRecord*> collect_calls(const FunctionTable& table) {
    std::vector<const FunctionRecord*> sorted;
    for (const FunctionRecord& r : table.records())
        if (r.kind > analysis::KIND_DEFINITION) sorted.push_back(&r);
    // Functions of one name that are local to different files (--modern)
    // are groups of their own: the run-wide one first, then the local ones
    // in the order they were found.
    auto group = [](const FunctionRecord* r) { return r->entry->scope == nullptr ? -1 : r->entry->serial; };
    std::stable_sort(sorted.begin(), sorted.end(), [&group](const FunctionRecord* a, const FunctionRecord* b) {
        if (const int c = a->entry->name.compare(b->entry->name); c != 0) return c < 0;
        if (group(a) != group(b)) return group(a) < group(b);
        if (const int c = a->file->compare(*b->file); c != 0) return c < 0;
        return a->line < b->line;
    });
    return sorted;
}

void write_call_site_report(const RunContext& ctx, const FunctionTable& table) {
    if (!ctx.options.output(OUT_CALL_SITES)) return;
    ctx.console.write(ctx.text(MSG_PROGRESS_CALL_SITES));
    auto out = create_report(ctx, ctx.options.combined_name + ".USE", TXT_USE_OPEN_FAILURE);
    out->write(ctx.text(TXT_REPORT_BANNER));
    out->print("%s\n", ctx.text(MSG_TITLE_CALL_SITES));
    out->write(ctx.text(TXT_CALL_SITE_COLUMNS));
    out->write(RULE_LINE);
    if (table.record_count() == 0) {
        out->write(ctx.text(TXT_NO_FUNCTIONS));
    } else {
        const bool right = ctx.options.mode(MODE_RIGHT_ALIGN);
        const FunctionRecord* p = nullptr;
        int column = 0;
        for (const FunctionRecord* r : collect_calls(table)) {
            if (p == nullptr || r->entry != p->entry) {
                const auto& callee = *r->entry;
                out->write("\n");
                out->print(right ? "%11s:" : "%-11s:", callee.definition_file->c_str());
                out->print("%4d:", callee.definition_line);
                out->print(right ? "%22s:" : "%-22s:", cut_name(callee.name).c_str());
                out->print(right ? "%11s" : "%-11s", r->file->c_str());
                column = 0;
            } else if (*r->file != *p->file) {
                out->write("\n\t\t\t\t       ");
                out->print(right ? " %11s" : " %-11s", r->file->c_str());
                column = 0;
            } else if (column > 3) {
                out->write("\n\t\t\t\t\t\t   ");
                column = 0;
            } else {
                ++column;
            }
            write_call_line(*out, r->line);
            p = r;
        }
        out->write("\n\n");
    }
    close_report(*out, TXT_USE_OPEN_FAILURE, ctx.options.combined_name + ".USE");
}

}  // namespace quorix::reports
