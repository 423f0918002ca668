// The calls of one callee form a group; within a group, the calls of one
// file form a file run.  A group starts a row with the callee's definition
// place, its name and the first file; a further file run starts a row
// indented to the file column; a row holds at most five line numbers, and
// further numbers continue on rows indented to the first number's column
// (column 51 with tab stops every eight columns).  Every number has a
// blank before it, also when it has five digits or more.
#include "reports/call_site_report.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "common/format.hpp"
#include "common/names.hpp"
#include "common/messages.hpp"
#include "reports/report_file.hpp"

namespace quorix::reports {

using analysis::FunctionRecord;
using analysis::FunctionTable;

namespace {

// A call line in its five columns ("%5d").  A number too wide for them gets
// one blank before it, so that it never runs into the number or file name
// before it.
void append_call_line(std::string& row, int line) {
    // Five characters or more: five digits, or a sign and four.
    if (line >= 10000 || line <= -1000) row.push_back(' ');
    append_decimal(row, line, 5);
}

// The ranks of the things a call is ordered by: the callee's entry (by its
// serial) and the call's file, each counted in the order the report shows
// them, equal things with equal ranks, so that comparing ranks orders the
// calls as comparing the names would.
struct CallRanks {
    std::vector<std::uint32_t> entry;  // by FunctionEntry::serial
    std::unordered_map<const std::string*, std::uint32_t> file;
    std::size_t calls = 0;
};

// Functions of one name that are local to different files (--modern) are
// groups of their own: the run-wide one first, then the local ones in the
// order they were found.
int group_of(const analysis::FunctionEntry& e) { return e.scope == nullptr ? -1 : e.serial; }

// Gives each of things, in the order less puts them, a rank; things neither
// less than the other share one.
template <class T, class Less, class Store>
void rank_in_order(std::vector<T>& things, Less less, Store store) {
    std::sort(things.begin(), things.end(), less);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < things.size(); ++i) {
        if (i > 0 && less(things[i - 1], things[i])) ++rank;
        store(things[i], rank);
    }
}

// The ranks of the callees and files of the table's calls.
CallRanks rank_calls(const FunctionTable& table) {
    CallRanks ranks;
    std::vector<const analysis::FunctionEntry*> entries;
    std::vector<const std::string*> files;
    for (const FunctionRecord& call : table.records()) {
        if (call.kind <= analysis::KIND_DEFINITION) continue;
        const FunctionRecord* r = &call;
        ++ranks.calls;
        const auto serial = static_cast<std::size_t>(r->entry->serial);
        if (serial >= ranks.entry.size()) ranks.entry.resize(std::max(serial + 1, 2 * ranks.entry.size()), 0);
        if (ranks.entry[serial] == 0) {
            ranks.entry[serial] = 1;
            entries.push_back(r->entry);
        }
        if (r->file != (files.empty() ? nullptr : files.back()) && ranks.file.try_emplace(r->file, 0).second)
            files.push_back(r->file);
    }
    rank_in_order(
        entries,
        [](const analysis::FunctionEntry* a, const analysis::FunctionEntry* b) {
            if (const int c = a->name.compare(b->name); c != 0) return c < 0;
            return group_of(*a) < group_of(*b);
        },
        [&ranks](const analysis::FunctionEntry* e, std::uint32_t rank) {
            ranks.entry[static_cast<std::size_t>(e->serial)] = rank;
        });
    rank_in_order(
        files, [](const std::string* a, const std::string* b) { return *a < *b; },
        [&ranks](const std::string* f, std::uint32_t rank) { ranks.file[f] = rank; });
    return ranks;
}

// A call in the report's order: by callee (name, then group), file name and
// line; calls equal in all three keep the order found (their index in the
// table's records breaks the tie).
struct CallKey {
    std::uint32_t entry, file;
    int line;
    std::uint32_t index;
    bool operator<(const CallKey& o) const {
        return std::tie(entry, file, line, index) < std::tie(o.entry, o.file, o.line, o.index);
    }
};

std::vector<CallKey> sorted_calls(const FunctionTable& table) {
    const CallRanks ranks = rank_calls(table);
    std::vector<CallKey> keys;
    keys.reserve(ranks.calls);
    const std::string* last_file = nullptr;  // the calls of a file come together
    std::uint32_t file_rank = 0;
    std::uint32_t index = 0;
    for (const FunctionRecord& r : table.records()) {
        if (r.kind > analysis::KIND_DEFINITION) {
            if (r.file != last_file) file_rank = ranks.file.at(last_file = r.file);
            keys.push_back(CallKey{ranks.entry[static_cast<std::size_t>(r.entry->serial)], file_rank, r.line, index});
        }
        ++index;
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

CallOrder order_calls(const FunctionTable& table) {
    CallOrder order;
    std::vector<CallKey> keys = sorted_calls(table);
    order.records.reserve(keys.size());
    for (const CallKey& k : keys) order.records.push_back(k.index);
    return order;
}

std::vector<const FunctionRecord*> collect_calls(const FunctionTable& table) {
    std::vector<const FunctionRecord*> sorted;
    for (std::uint32_t index : order_calls(table).records) sorted.push_back(&table.records()[index]);
    return sorted;
}

std::string call_site_rows(const RunContext& ctx, const FunctionTable& table) {
    if (table.record_count() == 0) return ctx.text(TXT_NO_FUNCTIONS);
    const bool right = ctx.options.mode(MODE_RIGHT_ALIGN);
    const CallOrder order = order_calls(table);
    std::string rows;
    // A call holds at least its five columns of line number; the first
    // of a callee or file holds a row's heading too.
    rows.reserve(order.records.size() * 16);
    const FunctionRecord* p = nullptr;
    int column = 0;
    for (std::uint32_t index : order.records) {
        const FunctionRecord* r = &table.records()[index];
        if (p == nullptr || r->entry != p->entry) {
            const auto& callee = *r->entry;
            rows.push_back('\n');
            append_padded(rows, *callee.definition_file, 11, right);
            rows.push_back(':');
            append_decimal(rows, callee.definition_line, 4);
            rows.push_back(':');
            append_padded(rows, cut_name(callee.name), 22, right);
            rows.push_back(':');
            append_padded(rows, *r->file, 11, right);
            column = 0;
        } else if (*r->file != *p->file) {
            rows += "\n\t\t\t\t       ";
            rows.push_back(' ');
            append_padded(rows, *r->file, 11, right);
            column = 0;
        } else if (column > 3) {
            rows += "\n\t\t\t\t\t\t   ";
            column = 0;
        } else {
            ++column;
        }
        append_call_line(rows, r->line);
        p = r;
    }
    rows += "\n\n";
    return rows;
}

void write_call_site_report(const RunContext& ctx, const FunctionTable& table) {
    write_call_site_report(ctx, table, std::nullopt);
}

void write_call_site_report(const RunContext& ctx, const FunctionTable& table, std::optional<std::string> rows) {
    if (!ctx.options.output(OUT_CALL_SITES)) return;
    ctx.console.write(ctx.text(MSG_PROGRESS_CALL_SITES));
    auto out = create_report(ctx, ctx.options.combined_name + ".USE", TXT_USE_OPEN_FAILURE);
    out->write(ctx.text(TXT_REPORT_BANNER));
    out->print("%s\n", ctx.text(MSG_TITLE_CALL_SITES));
    out->write(ctx.text(TXT_CALL_SITE_COLUMNS));
    out->write(RULE_LINE);
    if (!rows) rows = call_site_rows(ctx, table);
    out->write(*rows);
    close_report(*out, TXT_USE_OPEN_FAILURE, ctx.options.combined_name + ".USE");
}

}  // namespace quorix::reports
