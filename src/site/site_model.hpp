// The site's view of the run's merged results: which page each source,
// header and function has, where a line of a source is found (long sources
// are split into pages of LINES_PER_PAGE lines), and, per line of a
// source, the calls and definitions that stand on it with the place each
// links to.  Every page writer reads this one model; pages are named by
// numbers in the run's order, so the site is the same for every --jobs.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/function_table.hpp"
#include "analysis/xref_tree.hpp"
#include "common/run_context.hpp"
#include "exports/call_graph.hpp"
#include "exports/kept_sources.hpp"
#include "metrics/function_metrics.hpp"
#include "site/site_capture.hpp"
#include "site/xref_uses.hpp"

namespace quorix::site {

inline constexpr int LINES_PER_PAGE = 4000;

// The figures of a definition the site shows (the function table's
// columns, a function page's table), each with its heading.
struct MetricField {
    std::string_view heading;
    int metrics::FunctionMetrics::*figure;
};
inline constexpr MetricField METRIC_FIELDS[] = {
    {"Lines", &metrics::FunctionMetrics::lines},           {"Statements", &metrics::FunctionMetrics::statements},
    {"Brace depth", &metrics::FunctionMetrics::max_depth}, {"Parameters", &metrics::FunctionMetrics::parameters},
    {"Complexity", &metrics::FunctionMetrics::complexity}, {"Fan-in", &metrics::FunctionMetrics::fan_in},
    {"Fan-out", &metrics::FunctionMetrics::fan_out},       {"#if depth", &metrics::FunctionMetrics::max_if_depth},
};

// The page file of the given part (0 for the first) of a split page.
std::string part_file(const std::string& base, int part);
inline int part_of_line(int line) { return line < 1 ? 0 : (line - 1) / LINES_PER_PAGE; }

// A name on a line that links somewhere: a call to its callee's
// definition, a definition to its function page.
struct LineLink {
    const analysis::FunctionEntry* function = nullptr;
    const std::string* file = nullptr;  // the file of the call or definition
    bool definition = false;
    std::string_view name() const { return function->full_name(); }
};

struct SourceInfo {
    const SiteSource* capture = nullptr;
    const exports::KeptSource* kept = nullptr;
    std::string base;  // "s/3": its page files are s/3.html, s/3-2.html, ...
    // The links of each line that has any.
    std::unordered_map<int, std::vector<LineLink>> links;
    int definitions = 0;
    std::string page;  // the page its path leads to ("s/3.html"; another source's when two share the path)
    std::string shown_path, shown_name;  // its path and name as the site shows them
    std::string shown_file;              // the name its places give, as shown
    std::vector<int> record_headers;  // the header of each record of its include list, or -1
};

// One #include record as its includer holds it.
struct IncludeUse {
    int includer_source = -1;  // the source whose list holds the record
    const std::string* includer_path = nullptr;  // the file the #include stands in (the source or a header)
    int includer_header = -1;  // that file's header, or -1 (the source, or a file that is no header)
    bool in_source = false;    // the #include stands in the source itself
    int line = 0;
};

struct HeaderInfo {
    std::string path;
    std::string base;  // "h/0/5"
    std::string shown;  // the path as the site shows it
    std::vector<IncludeUse> included_by;
    std::vector<std::string> includes;  // the paths it includes, first use order, each once
    const std::vector<preprocessor::IncludeRecord>* first_list = nullptr;  // the list of its first use
    size_t first_record = 0;                                             // and the record there
    int first_source = -1;                                               // whose list that is
    std::vector<int> readers;  // the sources it was read for, each once, in the run's order
    int reader_set = -1;       // the shared list of those sources, or -1 (few enough to show on its page)
};

// A list of sources that more than READERS_SHOWN headers' pages would
// repeat: the kernel's common headers are each read for the same three
// hundred sources.  It has a page of its own (h/r/3.html), which names
// the headers read for exactly those sources; their pages link to it.
inline constexpr size_t READERS_SHOWN = 16;
struct ReaderSet {
    std::vector<int> sources;
    std::vector<int> headers;
    std::string page() const { return "h/r/" + std::to_string(number) + ".html"; }
    int number = 0;
};

class SiteModel {
public:
    SiteModel(const RunContext& ctx, const exports::CallGraph& graph, const analysis::XrefTree& xref,
              const exports::KeptSources& kept, const SiteCapture& capture, const metrics::MetricsList& metrics);

    const RunContext& ctx;
    const exports::CallGraph& graph;
    const analysis::XrefTree& xref;
    const XrefUsesCache xref_uses;
    bool keep_utf8 = false;

    const std::vector<SourceInfo>& sources() const { return sources_; }
    const std::vector<HeaderInfo>& headers() const { return headers_; }
    const std::vector<ReaderSet>& reader_sets() const { return reader_sets_; }
    // The source analysed as file (a place's file), or -1.
    int source_of(const std::string* file) const;
    // The page of a file read by its host path: a source's or a header's,
    // empty when the run has none.
    std::string page_of_path(const std::string& path) const;
    int header_of_path(const std::string& path) const;
    // The page of the file record of source's include list was found as,
    // as page_of_path gives it.
    std::string page_of_record(int source, size_t record) const;
    // The page of the file an #include stands in, as page_of_path gives it.
    std::string page_of_includer(const IncludeUse& use) const;
    // The paths of those two files as the site shows them.
    std::string shown_record(int source, size_t record) const;
    std::string shown_includer(const IncludeUse& use) const;

    // Hrefs from the site's root.
    std::string line_href(int source, int line) const;
    std::string place_href(const std::string* file, int line) const;
    // A function's page stands in the folder of its group of
    // PAGES_PER_FOLDER under f/ (f/3/800.html), a header's under h/: the
    // pages are written by many threads at once, and a folder takes in one
    // new file at a time.
    static constexpr int PAGES_PER_FOLDER = 256;
    static std::string page_folder(std::string_view kind, int number) {
        std::string folder(kind);
        return folder + "/" + std::to_string(number / PAGES_PER_FOLDER);
    }
    static std::string function_folder(int id) { return page_folder("f", id); }
    static std::string function_href(int id) { return function_folder(id) + "/" + std::to_string(id) + ".html"; }
    std::string function_href(const analysis::FunctionEntry* e) const { return function_href(graph.id(e)); }
    // Where a call to callee made in file goes: the definition in that
    // file when there is one (a file-local function's), else the
    // function's definition place, else its page.
    std::string call_target(const analysis::FunctionEntry* callee, const std::string* file) const;
    // Where a name on a line links to.
    std::string link_href(const LineLink& link) const {
        return link.definition ? function_href(link.function) : call_target(link.function, link.file);
    }

    // The figures of a definition, or null (none counted, or the walk left
    // it before its body); of a function, those of the definition its
    // entry names (else its first).
    const metrics::FunctionMetrics* metrics_of(const analysis::FunctionRecord* definition) const;
    const metrics::FunctionMetrics* metrics_of(const analysis::FunctionEntry* e) const;

    // The shown name of a file of a place, UTF-8 (made once for each
    // source, when name is the run's copy of its name).
    std::string shown(const std::string& name) const;
    std::string site_text(std::string_view bytes) const;

private:
    void index_sources(const exports::KeptSources& kept, const SiteCapture& capture);
    void index_lines();
    void index_headers();
    // The records of the headers numbered part modulo parts.
    void index_includes(int source, const std::vector<int>& numbers, std::vector<std::unordered_set<int>>& included,
                        int part, int parts);
    static constexpr int INCLUDE_PARTS = 3;
    void index_readers();
    void index_metrics(const metrics::MetricsList& metrics);

    std::vector<SourceInfo> sources_;
    std::unordered_map<const std::string*, int> by_file_;
    std::unordered_map<std::string, int> source_by_path_;
    std::vector<HeaderInfo> headers_;
    std::vector<ReaderSet> reader_sets_;
    std::unordered_map<std::string, int> header_by_path_;
    std::unordered_map<const analysis::FunctionRecord*, const metrics::FunctionMetrics*> metrics_;
};

}  // namespace quorix::site
