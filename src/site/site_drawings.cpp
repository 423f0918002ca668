#include "site/site_drawings.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include "site/call_graph_svg.hpp"
#include "site/site_files.hpp"

namespace quorix::site {

namespace {

constexpr unsigned MAX_SITE_THREADS = 16;
// The threads that build the site's model while the drawings go on.
constexpr unsigned MODEL_THREADS = 3;

// The folder of dot's plugin configuration while the drawings are made.
constexpr std::string_view DOT_FOLDER = ".dot-plugins";

// The threads of the drawings: while they begin, the reports and then the
// model are made on a few threads, which are left MODEL_THREADS cores;
// with one job, none (each range is drawn by the task that writes its
// pages).
unsigned drawing_threads(unsigned threads) {
    if (threads < 2) return 0;
    return threads <= MODEL_THREADS + 1 ? 1 : threads - MODEL_THREADS;
}

// dot looked for and set up (two short runs of it) beside the graph; none
// when there is no thread for it.
std::future<std::unique_ptr<DotRunner>> set_up_dot_ahead(const std::string& folder) {
    try {
        return std::async(std::launch::async, [folder] { return std::make_unique<DotRunner>(folder); });
    } catch (const std::system_error&) {
        return {};
    }
}

std::unique_ptr<SiteDrawings::Begun> begin_drawings(const analysis::FunctionTable& table, const std::string& root,
                                                    unsigned threads, bool utf8) {
    const std::string folder = root + std::string(DOT_FOLDER);
    std::future<std::unique_ptr<DotRunner>> dot_ready = set_up_dot_ahead(folder);
    auto begun = std::make_unique<SiteDrawings::Begun>(table, threads);
    begun->ranges = graph_ranges(begun->graph, threads);
    begun->dot = dot_ready.valid() ? dot_ready.get() : std::make_unique<DotRunner>(folder);
    begun->pool = std::make_unique<DrawingPool>(begun->graph, utf8, *begun->dot, begun->ranges,
                                                drawing_threads(threads));
    return begun;
}

}  // namespace

unsigned site_threads(const ExtendedOptions& x) {
    const unsigned wanted = x.jobs != 0 ? x.jobs : std::max(1u, std::thread::hardware_concurrency());
    return std::min(wanted, MAX_SITE_THREADS);
}

std::unique_ptr<SiteDrawings> SiteDrawings::begin(const RunContext& ctx, const analysis::FunctionTable& table) {
    if (ctx.extended.html_path.empty()) return nullptr;
    return std::make_unique<SiteDrawings>(ctx, table);
}

SiteDrawings::SiteDrawings(const RunContext& ctx, const analysis::FunctionTable& table)
    : root_(SiteFiles::root_of(ctx.extended.html_path)) {
    std::error_code ec;
    root_was_there_ = std::filesystem::exists(root_, ec);
    const unsigned threads = site_threads(ctx.extended);
    const bool utf8 = ctx.extended.modern;
    if (threads > 1) {
        try {
            beginning_ = std::async(std::launch::async, [&table, root = root_, threads, utf8] {
                return begin_drawings(table, root, threads, utf8);
            });
            return;
        } catch (const std::system_error&) {
            // Begun here instead.
        }
    }
    begun_ = begin_drawings(table, root_, threads, utf8);
}

void SiteDrawings::finish() {
    if (beginning_.valid()) {
        try {
            begun_ = beginning_.get();
        } catch (...) {
            // Nothing was begun, or what was has gone with the failure.
        }
    }
    if (begun_ != nullptr) {
        begun_->pool.reset();
        begun_->dot.reset();
    }
    std::error_code ec;
    if (!root_was_there_) std::filesystem::remove(root_, ec);  // only when empty
}

SiteDrawings::~SiteDrawings() {
    finish();
}

SiteDrawings::Begun& SiteDrawings::begun() {
    if (beginning_.valid()) begun_ = beginning_.get();
    return *begun_;
}

}  // namespace quorix::site
