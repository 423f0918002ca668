#include "site/header_page.hpp"

#include <algorithm>

#include "site/html_text.hpp"
#include "site/page_frame.hpp"

namespace quorix::site {

namespace {

constexpr std::string_view ROOT = "../../";
constexpr size_t INCLUDERS_SHOWN = 500;

// A file by its path as shown, linked to its page when the site has one.
void append_path(std::string& out, const std::string& shown, const std::string& page, const std::string& anchor = {}) {
    if (page.empty())
        append_escaped(out, shown);
    else
        append_link(out, ROOT, page + anchor, shown);
}

void append_included_by(std::string& out, const SiteModel& model, const HeaderInfo& h) {
    out += "<section><h2>Included by (" + std::to_string(h.included_by.size()) + ")</h2>\n<ul class=\"uses\">\n";
    for (size_t i = 0; i < h.included_by.size() && i < INCLUDERS_SHOWN; ++i) {
        const IncludeUse& u = h.included_by[i];
        out += "<li>";
        std::string anchor = "#L";
        anchor += std::to_string(u.line);
        append_path(out, model.shown_includer(u), model.page_of_includer(u), anchor);
        out += ':';
        out += std::to_string(u.line);
        const SourceInfo& source = model.sources()[static_cast<size_t>(u.includer_source)];
        if (!u.in_source && *u.includer_path != source.kept->path) {
            out += " (read for ";
            append_escaped(out, source.shown_name);
            out += ")";
        }
        out += "</li>\n";
    }
    if (h.included_by.size() > INCLUDERS_SHOWN)
        out += "<li>and " + std::to_string(h.included_by.size() - INCLUDERS_SHOWN) + " more</li>\n";
    out += "</ul></section>\n";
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
