// The site's call graph and its drawings, begun as soon as the run's
// functions are merged, before the run-wide reports: a thread of its own
// reads the call graph and sets dot up, then the drawing threads run dot
// on the cores that the reports (which only read the function table too),
// the site's model and its text pages leave.  The site's pages take the
// drawings when they are written.  Without --html nothing is begun.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"
#include "exports/call_graph.hpp"
#include "site/dot_runner.hpp"
#include "site/drawing_pool.hpp"

namespace quorix::site {

class SiteDrawings {
public:
    // The call graph, dot and the drawing threads, once begun.
    struct Begun {
        Begun(const analysis::FunctionTable& table, unsigned threads) : graph(table), threads(threads) {}
        exports::CallGraph graph;
        unsigned threads;  // the site's threads
        DrawingPool::Ranges ranges;
        std::unique_ptr<DotRunner> dot;
        std::unique_ptr<DrawingPool> pool;
    };

    // Null without --html.
    static std::unique_ptr<SiteDrawings> begin(const RunContext& ctx, const analysis::FunctionTable& table);

    SiteDrawings(const RunContext& ctx, const analysis::FunctionTable& table);
    // Stops the drawings, waits for those begun and takes dot's folder
    // away, and the site's folder when it was made for it and is empty:
    // all but freeing the call graph.  Once is enough.
    void finish();
    // Finishes, and frees the call graph.
    ~SiteDrawings();
    SiteDrawings(const SiteDrawings&) = delete;
    SiteDrawings& operator=(const SiteDrawings&) = delete;

    // Waits until the graph is read and dot set up; a failure there is
    // thrown here.
    Begun& begun();

private:
    std::string root_;
    bool root_was_there_ = false;
    std::future<std::unique_ptr<Begun>> beginning_;
    std::unique_ptr<Begun> begun_;
};

// The site's threads for the run: --jobs, else one for each core, at most 16.
unsigned site_threads(const ExtendedOptions& x);

}  // namespace quorix::site
