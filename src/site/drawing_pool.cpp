/*
 * Shares the drawing of ranges between worker threads and the callers of take(). Whoever first
 * exchanges a range's claimed_ flag to true draws it: a worker hands its result or exception over
 * through the range's promise, while a caller returns its own directly. The graph, the DotRunner
 * and the ranges are held by reference and must outlive the pool.
 */
#include "site/drawing_pool.hpp"

#include <exception>
#include <system_error>

#include "site/call_graph_svg.hpp"

namespace quorix::site {

DrawingPool::DrawingPool(const exports::CallGraph& graph, bool utf8, const DotRunner& dot, const Ranges& ranges,
                         unsigned threads)
    : graph_(graph),
      utf8_(utf8),
      dot_(dot),
      ranges_(ranges),
      claimed_(std::make_unique<std::atomic<bool>[]>(ranges.size())),
      made_(ranges.size()) {
    for (auto& promise : made_) taken_.push_back(promise.get_future());
    if (threads == 0 || !dot.available()) return;
    try {
        for (unsigned t = 0; t < threads && t < ranges.size(); ++t) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // The threads begun draw some; the tasks that take the others draw them.
    }
}

DrawingPool::~DrawingPool() {
    // A worker's next next_++ now yields an index at or past the end, so its loop stops after the
    // range in hand; without this the joins would wait for every range.
    next_ = ranges_.size();
    for (std::thread& t : threads_) t.join();
}

std::vector<std::string> DrawingPool::draw(size_t range) const {
    const auto [first, last] = ranges_[range];
    if (!dot_.available()) return std::vector<std::string>(last - first);
    return draw_range(graph_, utf8_, dot_, first, last);
}

void DrawingPool::work() {
    for (size_t i = next_++; i < ranges_.size(); i = next_++) {
        if (claimed_[i].exchange(true)) continue;
        try {
            made_[i].set_value(draw(i));
        } catch (...) {
            made_[i].set_exception(std::current_exception());
        }
    }
}

std::vector<std::string> DrawingPool::take(size_t range) {
    if (!claimed_[range].exchange(true)) return draw(range);
    return taken_[range].get();
}

}  // namespace quorix::site
