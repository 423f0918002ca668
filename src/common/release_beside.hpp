// Memory released off the run's critical path.  What the last outputs no
// longer read (the site's model and drawings, the function table, the
// cross-reference tree) is handed here at the end of the run and freed on
// a thread of its own while the run writes on, in the order it was handed:
// a table is handed after what points into it.  The thread is joined when
// the releaser goes, so everything handed has gone by then (a release that
// has side effects, such as removing a folder, has happened).  Without a
// thread for it, a thing is released where it is handed.  When the process
// is about to end (leave_to_exit), the things not yet freed are left to
// the end of the process, where freeing them is pure waste; the releases
// with side effects still run.  Builds that look for leaks free them all.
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
        T* held = thing.release();
        hand({[held] { delete held; }, true});
    }
    // Runs release (which must not throw) beside the run.
    void run(std::function<void()> release) { hand({std::move(release), false}); }
    // The process ends once the releaser goes: what is only memory and not
    // yet freed, or handed from now on, is left to the end of the process.
    void leave_to_exit();

private:
    struct Release {
        std::function<void()> act;
        bool memory_only;
    };
    void hand(Release release);
    void work();

    std::mutex lock_;
    std::condition_variable handed_;
    std::deque<Release> pending_;
    bool stopping_ = false;
    bool leaving_ = false;
    bool started_ = false;
    std::thread thread_;
};

}  // namespace quorix
