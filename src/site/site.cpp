#include "site/site.hpp"

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "site/assets.hpp"
#include "site/call_graph_svg.hpp"
#include "site/function_page.hpp"
#include "site/header_page.hpp"
#include "site/html_text.hpp"
#include "site/index_page.hpp"
#include "site/site_files.hpp"
#include "site/site_model.hpp"
#include "site/source_page.hpp"

namespace quorix::site {

namespace {

constexpr unsigned MAX_SITE_THREADS = 16;

unsigned site_threads(const ExtendedOptions& x) {
    const unsigned wanted = x.jobs != 0 ? x.jobs : std::max(1u, std::thread::hardware_concurrency());
    return std::min(wanted, MAX_SITE_THREADS);
}

// Runs task(i) for every i below count on up to threads threads; the
// first failure is thrown again here once all have stopped.
void for_each_index(size_t count, unsigned threads, const std::function<void(size_t)>& task) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                task(i);
            } catch (...) {
                std::lock_guard<std::mutex> hold(failure_lock);
                if (!failure) failure = std::current_exception();
                next = count;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t < count; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

// The message lines of a check report: the lines after its rule line.
std::vector<std::string> report_messages(const std::string& path, bool utf8) {
    std::vector<std::string> messages;
    if (path.empty()) return messages;
    const std::string text = read_whole_file(path);
    const std::string rule(79, '-');
    size_t at = text.find(rule + "\n");
    if (at == std::string::npos) return messages;
    at += rule.size() + 1;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) messages.push_back(site_text(std::string_view(text).substr(at, end - at), utf8));
        at = end + 1;
    }
    return messages;
}

// The pages of the functions of range, with their drawings when drawn.
void write_function_pages(const SiteModel& model, std::pair<size_t, size_t> range, bool drawn, SiteFiles& files) {
    const std::vector<std::string> svg = drawn ? draw_range(model, range.first, range.second)
                                               : std::vector<std::string>(range.second - range.first);
    const std::string_view missing = drawn ? "Graphviz could not draw this graph." : DOT_MISSING;
    for (size_t id = range.first; id < range.second; ++id) {
        const bool wanted = has_graph(model, model.graph.functions()[id]);
        write_function_page(model, static_cast<int>(id), svg[id - range.first], wanted ? missing : std::string_view(),
                            files);
    }
}

}  // namespace

void write_site(const RunContext& ctx, const analysis::FunctionTable& table, const analysis::XrefTree& xref_tree,
                const exports::KeptSources& kept, const SiteCapture& capture, const metrics::MetricsList& metrics) {
    if (ctx.extended.html_path.empty()) return;
    const SiteModel model(ctx, table, xref_tree, kept, capture, metrics);
    SiteFiles files(ctx.extended.html_path);
    const unsigned threads = site_threads(ctx.extended);
    write_assets(files);

    // One list of tasks for the threads: the drawings (the longest tasks,
    // each a run of dot and the pages it draws) first, then the sources and
    // the headers.
    std::vector<SourceRow> rows(model.sources().size());
    std::vector<TextSummary> headers(model.headers().size());
    const auto ranges = graph_ranges(model.graph.functions().size());
    const bool drawn = dot_available();
    for_each_index(ranges.size() + rows.size() + headers.size(), threads, [&](size_t task) {
        if (task < ranges.size()) return write_function_pages(model, ranges[task], drawn, files);
        task -= ranges.size();
        if (task < rows.size()) {
            rows[task].messages = report_messages(model.sources()[task].capture->error_report, ctx.extended.utf8);
            rows[task].text = write_source_pages(model, static_cast<int>(task), rows[task].messages, files);
            return;
        }
        task -= rows.size();
        headers[task] = write_header_page(model, static_cast<int>(task), files);
    });
    write_index_page(model, rows, files);
    write_search_data(model, rows, headers, files);
}

}  // namespace quorix::site
