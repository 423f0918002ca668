#include "site/header_page.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "site/html_text.hpp"
#include "site/page_frame.hpp"

namespace quorix::site {

namespace {

constexpr std::string_view ROOT = "../../";

// A file by its path as shown, linked to its page when the site has one.
void append_path(std::string& out, const std::string& shown, const std::string& page, const std::string& anchor = {}) {
    if (page.empty())
        append_escaped(out, shown);
    else
        append_link(out, ROOT, page + anchor, shown);
}

// One place that includes the header (an #include line of a source or
// of another header) and the sources it was read for there, each once.
struct IncludingPlace {
    const IncludeUse* first = nullptr;
    std::vector<int> sources;
};

// The places in the order of their first records; each record is a place
// of a source (its own file), of a header, or of another file by path.
std::vector<IncludingPlace> including_places(const HeaderInfo& h) {
    using Key = std::tuple<int, int, std::string_view, int>;
    std::map<Key, size_t> found;
    std::vector<IncludingPlace> places;
    for (const IncludeUse& u : h.included_by) {
        const Key key = u.includer_header >= 0 ? Key{u.includer_header, -1, {}, u.line}
                        : u.in_source          ? Key{-1, u.includer_source, {}, u.line}
                                               : Key{-1, -1, *u.includer_path, u.line};
        auto [it, added] = found.try_emplace(key, places.size());
        if (added) places.push_back({&u, {}});
        std::vector<int>& sources = places[it->second].sources;
        if (sources.empty() || sources.back() != u.includer_source) sources.push_back(u.includer_source);
    }
    return places;
}

// The sources as links, one a line.
void append_sources(std::string& out, const SiteModel& model, const std::vector<int>& sources) {
    for (size_t k = 0; k < sources.size(); ++k) {
        const SourceInfo& s = model.sources()[static_cast<size_t>(sources[k])];
        if (k > 0) out += ",\n";
        append_link(out, ROOT, s.page, s.shown_name);
    }
}

// Each including place once, with the source it was read for when that is
// one other file, else their count; then the sources it was read for, as
// links in a list that folds, or as a link to their shared list.
void append_included_by(std::string& out, const SiteModel& model, const HeaderInfo& h) {
    const std::vector<IncludingPlace> places = including_places(h);
    const std::vector<int>& sources = h.readers;
    out += "<section><h2>Included by (";
    append_number(out, static_cast<long long>(places.size()));
    out += places.size() == 1 ? " place)</h2>\n<ul class=\"uses\">\n" : " places)</h2>\n<ul class=\"uses\">\n";
    for (const IncludingPlace& p : places) {
        const IncludeUse& u = *p.first;
        out += "<li>";
        std::string anchor = "#L";
        append_number(anchor, u.line);
        append_path(out, model.shown_includer(u), model.page_of_includer(u), anchor);
        out += ':';
        append_number(out, u.line);
        const SourceInfo& source = model.sources()[static_cast<size_t>(u.includer_source)];
        if (p.sources.size() > 1) {
            out += " (read for ";
            append_number(out, static_cast<long long>(p.sources.size()));
            out += " sources)";
        } else if (!u.in_source && *u.includer_path != source.kept->path) {
            out += " (read for ";
            append_escaped(out, source.shown_name);
            out += ")";
        }
        out += "</li>\n";
    }
    out += "</ul>\n";
    if (h.reader_set >= 0) {
        out += "<p class=\"readers\">Read for ";
        std::string count = std::to_string(sources.size()) + " sources";
        append_link(out, ROOT, model.reader_sets()[static_cast<size_t>(h.reader_set)].page(), count);
        out += ".</p>\n";
    } else if (!sources.empty()) {
        out += "<details class=\"readers\"><summary>Read for ";
        append_number(out, static_cast<long long>(sources.size()));
        out += sources.size() == 1 ? " source</summary>\n<p>" : " sources</summary>\n<p>";
        append_sources(out, model, sources);
        out += "</p></details>\n";
    }
    out += "</section>\n";
}

// The records below the header's first reading, as nested lists.
void append_tree(std::string& out, const SiteModel& model, const HeaderInfo& h) {
    out += "<section><h2>Include tree</h2>\n";
    if (h.first_list == nullptr) {
        out += "<p>Not read.</p></section>\n";
        return;
    }
    const preprocessor::IncludeList& list = *h.first_list;
    const int base = list[h.first_record].level;
    int open = 0;
    for (size_t i = h.first_record + 1; i < list.size() && list[i].level > base; ++i) {
        const int level = std::min(list[i].level - base, open + 1);
        if (level > open) {
            out += "<ul class=\"tree\">";
            open = level;
        } else {
            out += "</li>";
            for (; open > level; --open) out += "</ul></li>";
        }
        out += "<li>";
        if (list[i].found_path.empty()) {
            append_escaped(out, model.site_text(list[i].file_name));
            out += " (not found)";
        } else {
            append_path(out, model.shown_record(h.first_source, i), model.page_of_record(h.first_source, i));
        }
    }
    if (open == 0) out += "<p>It includes no file.</p>";
    for (; open > 0; --open) out += open > 1 ? "</li></ul></li>" : "</li></ul>";
    out += "\n</section>\n";
}

}  // namespace

void write_reader_set_page(const SiteModel& model, int set, std::string& out, SiteFiles& files) {
    const ReaderSet& r = model.reader_sets()[static_cast<size_t>(set)];
    const std::string title = "Read for " + std::to_string(r.sources.size()) + " sources";
    out.clear();
    begin_page(out, title, ROOT, "readers");
    out += "<h1>";
    append_escaped(out, title);
    out += "</h1>\n<section><h2>Headers read for exactly these sources (";
    append_number(out, static_cast<long long>(r.headers.size()));
    out += ")</h2>\n<p>";
    for (size_t k = 0; k < r.headers.size(); ++k) {
        const HeaderInfo& h = model.headers()[static_cast<size_t>(r.headers[k])];
        if (k > 0) out += ",\n";
        append_link(out, ROOT, h.base + ".html", h.shown);
    }
    out += "</p></section>\n<section><h2>Sources (";
    append_number(out, static_cast<long long>(r.sources.size()));
    out += ")</h2>\n<p>";
    append_sources(out, model, r.sources);
    out += "</p></section>\n";
    end_page(out, ROOT);
    files.write(r.page(), out);
}

TextSummary write_header_page(const SiteModel& model, int header, std::string& out, SiteFiles& files) {
    const HeaderInfo& h = model.headers()[static_cast<size_t>(header)];
    const std::string& shown = h.shown;
    const std::string text = read_whole_file(h.path);
    out.clear();
    // The page is about three times as long as its text.
    out.reserve(8192 + 3 * text.size());
    begin_page(out, shown, ROOT, "header");
    out += "<h1>";
    append_escaped(out, shown);
    out += "</h1>\n";
    append_included_by(out, model, h);
    append_tree(out, model, h);
    out += "<section><h2>Text</h2>\n";
    std::unordered_map<int, std::string> links;
    if (h.first_list != nullptr) {
        const preprocessor::IncludeList& list = *h.first_list;
        const int base = list[h.first_record].level;
        for (size_t i = h.first_record + 1; i < list.size() && list[i].level > base; ++i)
            if (list[i].level == base + 1 && !list[i].found_path.empty())
                links.try_emplace(list[i].line, model.page_of_record(h.first_source, i));
    }
    const TextSummary summary = append_header_text(model, text, std::move(links), out);
    out += "</section>\n";
    end_page(out, ROOT);
    files.write(h.base + ".html", out);
    return summary;
}

}  // namespace quorix::site
