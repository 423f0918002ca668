/*
 * Builds one function's page as a single HTML string and hands it to SiteFiles.
 * write_function_page finds the function by its id, then appends the places, figures, callers,
 * callees and drawing to the same out string, in that order. Names and comments are made UTF-8
 * through the model before they are written; the drawing goes in as markup, through inline_svg. A
 * function without figures gets no section for them, while missing places and calls are stated in
 * words.
 */
#include "site/function_page.hpp"

#include "site/html_text.hpp"
#include "site/page_frame.hpp"

namespace quorix::site {

using analysis::FunctionEntry;

namespace {

// Leads from a function's page back to the site's root: function_href and place_href give paths
// from the root, and files.write takes the same function_href as the page's name.
constexpr std::string_view ROOT = "../../";

// A place as a link to its line, or as text when the site has no page of its file.
void append_place(std::string& out, const SiteModel& model, const std::string* file, int line) {
    const std::string label = model.shown(*file) + ":" + std::to_string(line);
    const std::string href = model.place_href(file, line);
    if (href.empty())
        append_escaped(out, label);
    else
        append_link(out, ROOT, href, label);
}

void append_places(std::string& out, const SiteModel& model, const FunctionEntry* e) {
    out += "<dl class=\"places\">\n<dt>Defined</dt>";
    const auto& definitions = model.graph.definitions(e);
    if (definitions.empty()) out += "<dd>not in the sources of this run</dd>";
    for (const analysis::FunctionRecord* d : definitions) {
        out += "<dd>";
        append_place(out, model, d->file, d->line);
        if (d->file_local) out += " <span class=\"tag\">file-local</span>";
        out += "</dd>";
    }
    out += "\n<dt>Prototype</dt><dd>";
    // The prototype's file and line are read only after has_own_prototype says there is one.
    if (exports::has_own_prototype(*e))
        append_place(out, model, e->prototype_file, e->prototype_line);
    else
        out += "none seen";
    out += "</dd>\n</dl>\n";
    if (!e->comment.empty()) {
        out += "<p class=\"comment\">";
        append_escaped(out, model.site_text(e->comment));
        out += "</p>\n";
    }
}

// The figures of each definition that has them, one row each.
void append_metrics(std::string& out, const SiteModel& model, const FunctionEntry* e) {
    // The rows are gathered before any markup is written, so a function whose definitions have no
    // figures gets no section at all, not an empty table.
    std::vector<std::pair<const analysis::FunctionRecord*, const metrics::FunctionMetrics*>> rows;
    for (const analysis::FunctionRecord* d : model.graph.definitions(e))
        if (const metrics::FunctionMetrics* m = model.metrics_of(d)) rows.emplace_back(d, m);
    if (rows.empty()) return;
    out += "<section><h2>Figures</h2>\n<table class=\"metrics\" id=\"metrics\"><thead><tr><th>Definition</th>"
           "<th>Span</th>";
    for (const MetricField& f : METRIC_FIELDS) {
        out += "<th>";
        append_escaped(out, f.heading);
        out += "</th>";
    }
    out += "</tr></thead><tbody>\n";
    for (auto [d, m] : rows) {
        out += "<tr><td>";
        append_place(out, model, d->file, d->line);
        out += "</td><td>" + std::to_string(m->first_line) + "&#8211;" + std::to_string(m->last_line) + "</td>";
        // f.figure is a pointer to a member, so this loop over METRIC_FIELDS fills the cells in
        // the same order as the headings above.
        for (const MetricField& f : METRIC_FIELDS) out += "<td>" + std::to_string(m->*f.figure) + "</td>";
        out += "</tr>\n";
    }
    out += "</tbody></table></section>\n";
}

// The calls to e (up) or made by e, each with the other function and the call's line.
void append_calls(std::string& out, const SiteModel& model, const FunctionEntry* e, bool up) {
    // Both lists hold indexes into graph.calls(), so either direction reads the same Call records.
    const std::vector<size_t>& calls = up ? model.graph.calls_to(e) : model.graph.calls_from(e);
    out += up ? "<section><h2>Called by (" : "<section><h2>Calls (";
    out += std::to_string(calls.size()) + ")</h2>\n";
    if (calls.empty()) {
        out += up ? "<p>No call to it in this run.</p></section>\n" : "<p>It calls no function.</p></section>\n";
        return;
    }
    out += "<table class=\"calls\"><thead><tr><th>Function</th><th>Call</th></tr></thead><tbody>\n";
    for (size_t i : calls) {
        const exports::Call& c = model.graph.calls()[i];
        // Going up, the other function is the one that holds the call, null for a call outside
        // functions; going down, it is the entry named at the call site. The place written below
        // is the call's own line in both directions.
        const FunctionEntry* other = up ? exports::CallGraph::caller(c) : c.site->entry;
        out += "<tr><td>";
        if (other == nullptr)
            out += "(outside any function)";
        else
            append_link(out, ROOT, model.function_href(other), model.site_text(other->full_name()));
        out += "</td><td>";
        append_place(out, model, c.site->file, c.site->line);
        out += "</td></tr>\n";
    }
    out += "</tbody></table></section>\n";
}

void append_graph(std::string& out, const std::string& svg, std::string_view missing) {
    if (svg.empty() && missing.empty()) return;  // not defined in the run: the callers above say it all
    out += "<section><h2>Call graph</h2>\n";
    // A function that stands alone gets its reason only; the wording further down would point to
    // lists of calls that have nothing to give.
    if (svg.empty() && missing == STANDS_ALONE) {
        out += "<p class=\"missing\">";
        append_escaped(out, missing);
        out += "</p></section>\n";
        return;
    }
    if (svg.empty()) {
        out += "<p class=\"missing\">No picture: ";
        append_escaped(out, missing);
        out += " The lists above give the same calls.</p></section>\n";
        return;
    }
    out += "<p class=\"hint\">Two levels of callers (left) and callees (right).</p>\n<figure class=\"graph\">";
    out += inline_svg(svg);
    out += "</figure></section>\n";
}

}  // namespace

void write_function_page(const SiteModel& model, int id, const std::string& svg, std::string_view missing,
                         std::string& out, SiteFiles& files) {
    const FunctionEntry* e = model.graph.functions()[static_cast<size_t>(id)];
    const std::string name = model.site_text(e->full_name());
    out.clear();
    // A guess that saves reallocations and sets no limit: with a 5000-byte drawing, 6 calls to the
    // function and 4 from it, it is 4096 + 5000 + 160 * 10 = 10696 bytes.
    out.reserve(4096 + svg.size() + 160 * (model.graph.calls_to(e).size() + model.graph.calls_from(e).size()));
    begin_page(out, name, ROOT, "function");
    out += "<h1>";
    append_escaped(out, name);
    if (e->file_local) out += " <span class=\"tag\">file-local</span>";
    out += "</h1>\n";
    append_places(out, model, e);
    append_metrics(out, model, e);
    append_calls(out, model, e, true);
    append_calls(out, model, e, false);
    append_graph(out, svg, missing);
    end_page(out, ROOT);
    files.write(SiteModel::function_href(id), out);
}

}  // namespace quorix::site
