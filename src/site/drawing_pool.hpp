// The call graphs' drawings, made by threads of their own from the moment
// the call graph is known: each thread claims the next range of functions
// not yet claimed and runs dot over its graphs while the run-wide reports
// are written, the site's model is built and the text pages are written.
// The task that writes a range's function pages takes its drawings when
// they are done, or claims the range and draws it itself when no thread
// has begun it, so that the page threads draw too once their text pages
// are written.  Without threads of its own (one job) every range is drawn
// by the task that asks for it.
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "exports/call_graph.hpp"
#include "site/dot_runner.hpp"

namespace quorix::site {

class DrawingPool {
public:
    using Ranges = std::vector<std::pair<size_t, size_t>>;

    // Starts up to threads threads over ranges (with none, each range is
    // drawn when taken); nothing is drawn when dot is not available.
    DrawingPool(const exports::CallGraph& graph, bool utf8, const DotRunner& dot, const Ranges& ranges,
                unsigned threads);
    // Stops claiming ranges and waits for the ones begun.
    ~DrawingPool();
    DrawingPool(const DrawingPool&) = delete;
    DrawingPool& operator=(const DrawingPool&) = delete;

    // The drawings of ranges[range] (by id from its first function, empty
    // where there is none), once each: drawn here when no thread has
    // claimed the range, else waited for until they are done.
    std::vector<std::string> take(size_t range);

private:
    std::vector<std::string> draw(size_t range) const;
    void work();

    const exports::CallGraph& graph_;
    const bool utf8_;
    const DotRunner& dot_;
    const Ranges& ranges_;
    std::unique_ptr<std::atomic<bool>[]> claimed_;
    std::vector<std::promise<std::vector<std::string>>> made_;
    std::vector<std::future<std::vector<std::string>>> taken_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> threads_;
};

}  // namespace quorix::site
