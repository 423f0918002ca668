#include "site/site.hpp"

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <latch>
#include <mutex>
#include <system_error>
#include <thread>

#include "site/assets.hpp"
#include "site/call_graph_svg.hpp"
#include "site/drawing_pool.hpp"
#include "site/site_drawings.hpp"
#include "site/function_page.hpp"
#include "site/header_page.hpp"
#include "site/html_text.hpp"
#include "site/index_page.hpp"
#include "site/site_files.hpp"
#include "site/site_model.hpp"
#include "site/source_page.hpp"

namespace quorix::site {

namespace {

// Runs task(i, slot) for every i below count on up to threads threads,
// slot numbering the thread (0 for this one, below threads); the first
// failure is thrown again here once all have stopped.
void for_each_index(size_t count, unsigned threads, const std::function<void(size_t, unsigned)>& task) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto work = [&](unsigned slot) {
        for (size_t i = next++; i < count; i = next++) {
            try {
                task(i, slot);
            } catch (...) {
                std::lock_guard<std::mutex> hold(failure_lock);
                if (!failure) failure = std::current_exception();
                next = count;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t < count; ++t) pool.emplace_back(work, t);
    work(0);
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
void write_function_pages(const SiteModel& model, bool drawn, std::pair<size_t, size_t> range,
                          const std::vector<std::string>& svg, std::string& page, SiteFiles& files) {
    const std::string_view missing = drawn ? "Graphviz could not draw this graph." : DOT_MISSING;
    for (size_t id = range.first; id < range.second; ++id) {
        const analysis::FunctionEntry* e = model.graph.functions()[id];
        std::string_view reason;
        if (has_graph(model.graph, e))
            reason = missing;
        else if (!model.graph.definitions(e).empty())
            reason = STANDS_ALONE;
        write_function_page(model, static_cast<int>(id), svg[id - range.first], reason, page, files);
    }
}

// One task of the site's threads: the function pages of a range of
// graphs, a source's pages or a header's page.
struct SiteTask {
    enum Kind { IndexTables, SearchFunctions, SearchIdentifiers, Readers, Graphs, Source, Header, Index, Search } kind;
    size_t index;
    std::uintmax_t bytes;  // a source's or header's size, for the order
};

// Counts a latch down when it goes, however its task ends.
struct CountDown {
    std::latch& latch;
    ~CountDown() { latch.count_down(); }
};

// The size of a file read by its host path; 0 when it cannot be found.
std::uintmax_t size_of(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    return ec ? 0 : bytes;
}

// The tasks, the longest first so that no long one is left for the end:
// the parts of the index page and of the search data that need no page's
// summary, the sources and headers, the largest first (while the drawings
// are made beside them), the shared lists of the headers' sources, then
// the index page and the search data, which wait for those parts and for
// the sources' and headers' summaries and are written beside the function
// pages, and last the function pages of each range of drawings, in the
// order the drawings are made.  The order changes only when each page is
// written, never what it holds.
std::vector<SiteTask> site_tasks(const SiteModel& model, size_t ranges) {
    std::vector<SiteTask> tasks{{SiteTask::IndexTables, 0, 0}, {SiteTask::SearchFunctions, 0, 0},
                                {SiteTask::SearchIdentifiers, 0, 0}};
    std::vector<SiteTask> texts;
    for (size_t i = 0; i < model.sources().size(); ++i)
        texts.push_back({SiteTask::Source, i, size_of(model.sources()[i].kept->path)});
    for (size_t i = 0; i < model.headers().size(); ++i)
        texts.push_back({SiteTask::Header, i, size_of(model.headers()[i].path)});
    std::stable_sort(texts.begin(), texts.end(), [](const SiteTask& a, const SiteTask& b) { return a.bytes > b.bytes; });
    tasks.insert(tasks.end(), texts.begin(), texts.end());
    for (size_t i = 0; i < model.reader_sets().size(); ++i) tasks.push_back({SiteTask::Readers, i, 0});
    tasks.push_back({SiteTask::Index, 0, 0});
    tasks.push_back({SiteTask::Search, 0, 0});
    for (size_t i = 0; i < ranges; ++i) tasks.push_back({SiteTask::Graphs, i, 0});
    return tasks;
}

}  // namespace

void write_site(const RunContext& ctx, std::unique_ptr<SiteDrawings> begun_drawings, const analysis::XrefTree& xref_tree,
                const exports::KeptSources& kept, const SiteCapture& capture, const metrics::MetricsList& metrics,
                ReleaseBeside& release) {
    if (begun_drawings == nullptr) return;
    SiteFiles files(ctx.extended.html_path);
    SiteDrawings::Begun& begun = begun_drawings->begun();
    const unsigned threads = begun.threads;
    const auto& ranges = begun.ranges;
    const DotRunner& dot = *begun.dot;
    DrawingPool& drawings = *begun.pool;
    auto made = std::make_unique<const SiteModel>(ctx, begun.graph, xref_tree, kept, capture, metrics);
    const SiteModel& model = *made;
    write_assets(files);
    for (size_t id = 0; id < model.graph.functions().size(); id += SiteModel::PAGES_PER_FOLDER)
        files.make_folder(SiteModel::page_folder("f", static_cast<int>(id)));
    for (size_t h = 0; h < model.headers().size(); h += SiteModel::PAGES_PER_FOLDER)
        files.make_folder(SiteModel::page_folder("h", static_cast<int>(h)));
    if (!model.reader_sets().empty()) files.make_folder("h/r");

    std::vector<SourceRow> rows(model.sources().size());
    std::vector<SearchEntries> header_entries(model.headers().size());
    const std::vector<SiteTask> tasks = site_tasks(model, ranges.size());
    std::string tables;
    SearchEntries functions, identifiers;
    // Counted down by each task before the index and search tasks that
    // these wait for, also one that failed: those come after all of them,
    // so every one has been taken by a thread once these wait.
    std::latch texts_left(static_cast<std::ptrdiff_t>(rows.size() + header_entries.size() + 3));
    // Each thread makes its pages in its own buffer, whose room stays for
    // its next page.
    std::vector<std::string> pages(threads);
    for_each_index(tasks.size(), threads, [&](size_t t, unsigned slot) {
        const size_t i = tasks[t].index;
        std::string& page = pages[slot];
        switch (tasks[t].kind) {
        case SiteTask::IndexTables: {
            CountDown done{texts_left};
            tables = index_tables(model);
            return;
        }
        case SiteTask::SearchFunctions: {
            CountDown done{texts_left};
            functions = search_functions(model);
            return;
        }
        case SiteTask::SearchIdentifiers: {
            CountDown done{texts_left};
            identifiers = search_identifiers(model);
            return;
        }
        case SiteTask::Readers:
            return write_reader_set_page(model, static_cast<int>(i), page, files);
        case SiteTask::Graphs:
            return write_function_pages(model, dot.available(), ranges[i], drawings.take(i), page, files);
        case SiteTask::Source: {
            CountDown done{texts_left};
            rows[i].messages = report_messages(model.sources()[i].capture->error_report, ctx.extended.utf8);
            rows[i].text = write_source_pages(model, static_cast<int>(i), rows[i].messages, page, files);
            rows[i].search_entries = search_source_entries(model, static_cast<int>(i), rows[i].text);
            return;
        }
        case SiteTask::Header: {
            CountDown done{texts_left};
            header_entries[i] = search_header_entries(model, static_cast<int>(i),
                                                      write_header_page(model, static_cast<int>(i), page, files));
            return;
        }
        case SiteTask::Index:
            texts_left.wait();
            return write_index_page(model, rows, tables, files);
        case SiteTask::Search:
            texts_left.wait();
            return write_search_data(functions, rows, header_entries, identifiers, files);
        }
    });
    // The model points into the drawings' call graph.
    release.give(std::move(made));
    SiteDrawings* const done = begun_drawings.get();
    release.run([done] { done->finish(); });
    release.give(std::move(begun_drawings));
    release.give(std::make_unique<std::vector<SourceRow>>(std::move(rows)));
    release.give(std::make_unique<std::vector<SearchEntries>>(std::move(header_entries)));
    release.give(std::make_unique<SearchEntries>(std::move(functions)));
    release.give(std::make_unique<SearchEntries>(std::move(identifiers)));
}

}  // namespace quorix::site
