/*
 * Writes index.html and search.js, and makes the entries that search.js holds. The source table
 * needs a SourceRow for each source, while the function table and the header list need the model
 * alone; index_tables makes those two as one string, which write_index_page puts in after the
 * source table. The search functions turn the model's functions and identifiers, or one file's
 * TextSummary, into entries with a name, a link and a place, and write_search_data joins them all
 * into one script.
 */
#include "site/index_page.hpp"

#include <functional>
#include <span>
#include <unordered_map>

#include "site/html_text.hpp"
#include "site/page_frame.hpp"

namespace quorix::site {

using analysis::FunctionEntry;

namespace {

constexpr std::string_view ROOT;

// A row of the function table: the function and the figures of its
// definition (null when it has none), looked up once for the row.
struct FunctionRow {
    const FunctionEntry* function;
    const metrics::FunctionMetrics* figures;
};

// A column of the function table: its heading, whether it sorts as a
// number, and how a function's cell is written.
struct FunctionColumn {
    // A view, not a copy: function_columns keeps the columns until the program ends, so the text
    // must last as long.
    std::string_view heading;
    bool numeric;
    std::function<void(std::string&, const SiteModel&, const FunctionRow&)> cell;
};

// A column of one figure of the function's definition; empty when it has none.
FunctionColumn metric_column(std::string_view heading, int metrics::FunctionMetrics::*figure) {
    // The lambda keeps the member pointer by value, so it stays usable after this function
    // returns, and the same code serves each figure: row.figures->*figure reads the chosen int.
    return {heading, true, [figure](std::string& out, const SiteModel&, const FunctionRow& row) {
                if (row.figures != nullptr) append_number(out, row.figures->*figure);
            }};
}

std::vector<FunctionColumn> make_function_columns() {
    // The order here is the order of the table: the headings and the cells of a row are both
    // written by walking this list, so a column added here gets its heading and its cells
    // together.
    std::vector<FunctionColumn> columns = {
        {"Function", false,
         [](std::string& out, const SiteModel& m, const FunctionRow& row) {
             const FunctionEntry* e = row.function;
             append_link(out, ROOT, m.function_href(e), m.site_text(e->full_name()));
         }},
        {"File", false,
         [](std::string& out, const SiteModel& m, const FunctionRow& row) {
             const FunctionEntry* e = row.function;
             // The file name is read only for a real definition; a placeholder leaves this cell
             // empty, as it does the one for the line.
             if (!exports::is_placeholder(e->definition_file)) append_escaped(out, m.shown(*e->definition_file));
         }},
        {"Line", true,
         [](std::string& out, const SiteModel& m, const FunctionRow& row) {
             const FunctionEntry* e = row.function;
             if (exports::is_placeholder(e->definition_file)) return;
             const std::string href = m.place_href(e->definition_file, e->definition_line);
             const std::string line = std::to_string(e->definition_line);
             if (href.empty())
                 out += line;
             else
                 append_link(out, ROOT, href, line);
         }},
        {"Callers", true,
         [](std::string& out, const SiteModel& m, const FunctionRow& row) {
             append_number(out, static_cast<long long>(m.graph.calls_to(row.function).size()));
         }},
        {"Callees", true,
         [](std::string& out, const SiteModel& m, const FunctionRow& row) {
             append_number(out, static_cast<long long>(m.graph.calls_from(row.function).size()));
         }},
        {"File-local", false,
         [](std::string& out, const SiteModel&, const FunctionRow& row) {
             out += row.function->file_local ? "yes" : "no";
         }},
    };
    for (const MetricField& f : METRIC_FIELDS) columns.push_back(metric_column(f.heading, f.figure));
    return columns;
}

const std::vector<FunctionColumn>& function_columns() {
    // Made on the first call and then shared; the language makes this initialization happen once
    // even when threads call together.
    static const std::vector<FunctionColumn> columns = make_function_columns();
    return columns;
}

void append_heading_row(std::string& out, const std::vector<std::pair<std::string_view, bool>>& headings) {
    out += "<thead><tr>";
    for (auto [heading, numeric] : headings) {
        // data-type marks a column that sorts as numbers. Nothing is sorted here: the tables' rows
        // are written in the model's order.
        out += numeric ? "<th data-type=\"n\">" : "<th>";
        out += "<button type=\"button\" class=\"sort\">";
        append_escaped(out, heading);
        out += "</button></th>";
    }
    out += "</tr></thead>\n";
}

void append_source_table(std::string& out, const SiteModel& model, const std::vector<SourceRow>& rows) {
    out += "<section><h2 id=\"sources\">Sources (" + std::to_string(rows.size()) + ")</h2>\n";
    out += "<table class=\"sortable\" id=\"source-table\">\n";
    append_heading_row(out, {{"Source", false}, {"Lines", true}, {"Functions", true}, {"#if groups", true},
                             {"Check report", true}});
    out += "<tbody>\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        // rows[i] is taken to belong to source i, so rows must follow the order of model.sources()
        // and hold no more entries than it.
        const SourceInfo& s = model.sources()[i];
        out += "<tr><td>";
        append_link(out, ROOT, s.base + ".html", model.shown(s.kept->name));
        out += "</td><td>" + std::to_string(rows[i].text.lines) + "</td><td>" + std::to_string(s.definitions) +
               "</td><td>" + std::to_string(rows[i].text.groups) + "</td><td>";
        // A dash and 0 differ: the dash stands for an empty error_report, 0 for a source that has
        // one but no messages in its row.
        out += s.capture->error_report.empty() ? "-" : std::to_string(rows[i].messages.size());
        out += "</td></tr>\n";
    }
    out += "</tbody></table></section>\n";
}

void append_function_table(std::string& out, const SiteModel& model) {
    const auto& functions = model.graph.functions();
    out += "<section><h2 id=\"functions\">Functions (" + std::to_string(functions.size()) + ")</h2>\n";
    out += "<table class=\"sortable\" id=\"function-table\">\n";
    std::vector<std::pair<std::string_view, bool>> headings;
    for (const FunctionColumn& c : function_columns()) headings.emplace_back(c.heading, c.numeric);
    append_heading_row(out, headings);
    out += "<tbody>\n";
    for (const FunctionEntry* e : functions) {
        out += "<tr>";
        const FunctionRow row{e, model.metrics_of(e)};
        for (const FunctionColumn& c : function_columns()) {
            out += "<td>";
            c.cell(out, model, row);
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody></table></section>\n";
}

void append_header_list(std::string& out, const SiteModel& model) {
    out += "<section><h2 id=\"headers\">Headers read (" + std::to_string(model.headers().size()) + ")</h2>\n<ul class=\"headers\">\n";
    for (const HeaderInfo& h : model.headers()) {
        out += "<li>";
        append_link(out, ROOT, h.base + ".html", model.site_text(h.path));
        out += "</li>\n";
    }
    out += "</ul></section>\n";
}

}  // namespace

std::string index_tables(const SiteModel& model) {
    std::string out;
    append_function_table(out, model);
    append_header_list(out, model);
    return out;
}

void write_index_page(const SiteModel& model, const std::vector<SourceRow>& rows, const std::string& tables,
                      SiteFiles& files) {
    std::string out;
    begin_page(out, "Index", ROOT, "index");
    out += "<h1>QUORIX site</h1>\n<nav class=\"toc\"><a href=\"#sources\">Sources</a> &#183; <a href=\"#functions\">"
           "Functions</a> &#183; <a href=\"#headers\">Headers</a></nav>\n";
    append_source_table(out, model, rows);
    // This goes in as markup, unescaped, so it must be finished HTML such as index_tables returns.
    out += tables;
    end_page(out, ROOT, true);
    files.write("index.html", out);
}

SearchEntries search_functions(const SiteModel& model) {
    SearchEntries entries;
    entries.reserve(model.graph.functions().size());
    for (const FunctionEntry* e : model.graph.functions()) {
        // A function without a definition is still listed: its link leads to its own page, and its
        // place reads "not defined" instead of a file.
        std::string where = exports::is_placeholder(e->definition_file) ? std::string("not defined")
                                                                        : model.shown(*e->definition_file);
        entries.push_back({SearchKind::Function, model.site_text(e->full_name()), model.function_href(e), std::move(where)});
    }
    return entries;
}

SearchEntries search_identifiers(const SiteModel& model) {
    SearchEntries entries;
    for (std::uint32_t number : model.xref.names_in_order()) {
        // The name's first place: its oldest file and first line there.
        const std::string* file = nullptr;
        int line = 0;
        // The callback cannot end the walk, so once a file with lines is found it passes over the
        // later ones. The address of f is kept after the callback returns, which relies on the
        // reference being to a string that outlives the walk.
        model.xref.for_each_place(number, [&](const std::string& f, std::span<const int> lines) {
            if (file != nullptr || lines.empty()) return;
            file = &f;
            line = lines.front();
        });
        if (file == nullptr) continue;
        std::string href = model.place_href(file, line);
        // Only the first place counts: when its file has no page, the name is left out, even if a
        // later place could be linked.
        if (!href.empty())
            entries.push_back({SearchKind::Identifier, model.site_text(model.xref.name(number)), std::move(href),
                               model.shown(*file)});
    }
    return entries;
}

SearchEntries search_source_entries(const SiteModel& model, int source, const TextSummary& text) {
    SearchEntries entries;
    const SourceInfo& s = model.sources()[static_cast<size_t>(source)];
    const std::string shown = model.shown(s.kept->name);
    entries.push_back({SearchKind::File, shown, s.base + ".html", "source"});
    for (const MacroPlace& m : text.macros)
        entries.push_back({SearchKind::Macro, m.name, model.line_href(source, m.line), shown});
    return entries;
}

SearchEntries search_header_entries(const SiteModel& model, int header, const TextSummary& text) {
    SearchEntries entries;
    const HeaderInfo& h = model.headers()[static_cast<size_t>(header)];
    entries.push_back({SearchKind::File, h.shown, h.base + ".html", "header"});
    for (const MacroPlace& m : text.macros)
        entries.push_back({SearchKind::Macro, m.name, h.base + ".html#L" + std::to_string(m.line), h.shown});
    return entries;
}

// {"kinds": [...], "entries": [[kind, name, href, place], ...], "places":
// [...]}: the functions, then each source's and each header's entries,
// then the identifiers, one a line; the places numbered as first met.
void write_search_data(const SearchEntries& functions, const std::vector<SourceRow>& rows,
                       const std::vector<SearchEntries>& header_entries, const SearchEntries& identifiers,
                       SiteFiles& files) {
    std::vector<const SearchEntries*> parts{&functions};
    for (const SourceRow& row : rows) parts.push_back(&row.search_entries);
    for (const SearchEntries& entries : header_entries) parts.push_back(&entries);
    parts.push_back(&identifiers);
    // The keys are views of the where strings inside the entries, so those must not change or go
    // away before the places are written at the end.
    std::unordered_map<std::string_view, size_t> numbers;
    std::vector<std::string_view> places;
    std::string out = "window.QUORIX_SEARCH = {\"kinds\":[\"function\",\"file\",\"macro\",\"identifier\"],\n\"entries\":[";
    bool first = true;
    for (const SearchEntries* part : parts) {
        for (const SearchEntry& e : *part) {
            // places.size() is the number a new place would get. For entries in a.c, a.c and b.h
            // the numbers are 0, 0 and 1, and places ends as a.c, b.h, so each number is an index
            // into that list.
            auto [it, added] = numbers.try_emplace(e.where, places.size());
            if (added) places.push_back(e.where);
            out += first ? "\n[" : ",\n[";
            first = false;
            // The kind is written as a number that indexes the kinds list above, so the values of
            // SearchKind must follow its order: function, file, macro, identifier.
            append_number(out, static_cast<int>(e.kind));
            out += ',';
            append_json_string(out, e.name);
            out += ',';
            append_json_string(out, e.href);
            out += ',';
            append_number(out, static_cast<long long>(it->second));
            out += ']';
        }
    }
    out += "],\n\"places\":[";
    for (size_t k = 0; k < places.size(); ++k) {
        if (k > 0) out += ",\n";
        append_json_string(out, places[k]);
    }
    out += "]};\n";
    files.write("search.js", out);
}

}  // namespace quorix::site
