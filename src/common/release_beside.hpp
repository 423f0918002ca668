// Memory released off the run's critical path.  What the last outputs no
// longer read (the site's model and drawings, the function table, the
// cross-reference tree) is handed here at the end of the run and freed on
// a thread of its own while the run writes on, in the order it was handed:
// a table is handed after what points into it.  The thread is joined when
// the releaser goes, so everything handed has gone by then (a release that
// has side effects, such as removing a folder, has happened).  Without a
// thread for it, a thing is released where it is handed.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace quorix {

class ReleaseBeside {
public:
    ReleaseBeside() = default;
    // Releases what is left and joins the thread.
    ~ReleaseBeside();
    ReleaseBeside(const ReleaseBeside&) = delete;
    ReleaseBeside& operator=(const ReleaseBeside&) = delete;

    // Takes thing, to be destroyed beside the run.
    template <class T>
    void give(std::unique_ptr<T> thing) {
        if (thing == nullptr) return;
        std::shared_ptr<T> held(std::move(thing));
        run([held = std::move(held)]() mutable { held.reset(); });
    }
    // Runs release (which must not throw) beside the run.
    void run(std::function<void()> release);

private:
    void work();

    std::mutex lock_;
    std::condition_variable handed_;
    std::deque<std::function<void()>> pending_;
    bool stopping_ = false;
    bool started_ = false;
    std::thread thread_;
};

}  // namespace quorix
