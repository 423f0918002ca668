#include "site/header_page.hpp"

#include <algorithm>

#include "site/html_text.hpp"
#include "site/page_frame.hpp"

namespace quorix::site {

namespace {

constexpr std::string_view ROOT = "../";
constexpr size_t INCLUDERS_SHOWN = 500;

// A file by its path, linked to its page (from the model) when the site
// has one.
void append_path(std::string& out, const SiteModel& model, const std::string& path, const std::string& page,
                 const std::string& anchor = {}) {
    if (page.empty())
        append_escaped(out, model.site_text(path));
    else
        append_link(out, ROOT, page + anchor, model.site_text(path));
}

void append_included_by(std::string& out, const SiteModel& model, const HeaderInfo& h) {
    out += "<section><h2>Included by (" + std::to_string(h.included_by.size()) + ")</h2>\n<ul class=\"uses\">\n";
    for (size_t i = 0; i < h.included_by.size() && i < INCLUDERS_SHOWN; ++i) {
        const IncludeUse& u = h.included_by[i];
        out += "<li>";
        append_path(out, model, *u.includer_path, model.page_of_includer(u), "#L" + std::to_string(u.line));
        out += ":" + std::to_string(u.line);
        if (*u.includer_path != model.sources()[static_cast<size_t>(u.includer_source)].kept->path) {
            out += " (read for ";
            append_escaped(out, model.shown(model.sources()[static_cast<size_t>(u.includer_source)].kept->name));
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
            append_path(out, model, list[i].found_path, model.page_of_record(h.first_source, i));
        }
    }
    if (open == 0) out += "<p>It includes no file.</p>";
    for (; open > 0; --open) out += open > 1 ? "</li></ul></li>" : "</li></ul>";
    out += "\n</section>\n";
}

}  // namespace

TextSummary write_header_page(const SiteModel& model, int header, SiteFiles& files) {
    const HeaderInfo& h = model.headers()[static_cast<size_t>(header)];
    const std::string shown = model.site_text(h.path);
    std::string out;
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
    const TextSummary summary = append_header_text(model, read_whole_file(h.path), std::move(links), out);
    out += "</section>\n";
    end_page(out, ROOT);
    files.write(h.base + ".html", out);
    return summary;
}

}  // namespace quorix::site
