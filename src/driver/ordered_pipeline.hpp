// Items prepared ahead on worker threads and committed strictly in the order
// they were added.  The thread that adds the items commits them: add commits
// the oldest ones while more than the window are waiting, so that the
// prepared results held at any time stay few; drain commits all of them.
// Preparations start in the order of the items, each as soon as a worker is
// free.  A commit starts as soon as every earlier item is committed, and
// waits for its own item's preparation only where it asks for it, so that
// what it does before that is not held up.
//
// A commit that throws ends the pipeline's use: the exception leaves add or
// drain with the items after it uncommitted.  Destroying the pipeline drops
// the preparations that have not started, lets the running ones finish and
// joins the workers, so that nothing outlives what the preparations read.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace quorix::driver {

template <class Item, class Prepared>
class OrderedPipeline {
public:
    // prepare runs on a worker thread.  commit runs on the thread that adds
    // the items; the function it is given waits for the item's preparation
    // and returns it, or throws again what prepare threw.
    using Prepare = std::function<Prepared(const Item&)>;
    using Commit = std::function<void(Item&, const std::function<Prepared&()>& prepared)>;

    OrderedPipeline(unsigned workers, std::size_t window, Prepare prepare, Commit commit)
        : window_(window == 0 ? 1 : window), prepare_(std::move(prepare)), commit_(std::move(commit)) {
        for (unsigned i = 0; i < (workers == 0 ? 1 : workers); ++i)
            workers_.emplace_back([this](std::stop_token stop) { work(stop); });
    }
    ~OrderedPipeline() {
        {
            std::lock_guard lock(mutex_);
            unstarted_.clear();
        }
        for (std::jthread& worker : workers_) worker.request_stop();
        workers_.clear();  // joins
    }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    void add(Item item) {
        auto slot = std::make_shared<Slot>(std::move(item));
        {
            std::lock_guard lock(mutex_);
            unstarted_.push_back(slot);
        }
        work_ready_.notify_one();
        waiting_.push_back(std::move(slot));
        while (waiting_.size() > window_) commit_oldest();
    }

    void drain() {
        while (!waiting_.empty()) commit_oldest();
    }

    // The items added and not yet committed.
    std::size_t waiting() const { return waiting_.size(); }

private:
    struct Slot {
        explicit Slot(Item i) : item(std::move(i)) {}
        Item item;
        std::optional<Prepared> prepared;
        std::exception_ptr error;
        bool done = false;
    };

    void work(std::stop_token stop) {
        for (;;) {
            std::shared_ptr<Slot> slot;
            {
                std::unique_lock lock(mutex_);
                if (!work_ready_.wait(lock, stop, [this] { return !unstarted_.empty(); })) return;
                slot = std::move(unstarted_.front());
                unstarted_.pop_front();
            }
            std::optional<Prepared> prepared;
            std::exception_ptr error;
            try {
                prepared.emplace(prepare_(slot->item));
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                slot->prepared = std::move(prepared);
                slot->error = error;
                slot->done = true;
            }
            item_done_.notify_all();
        }
    }

    void commit_oldest() {
        std::shared_ptr<Slot> slot = std::move(waiting_.front());
        waiting_.pop_front();
        const std::function<Prepared&()> prepared = [this, &slot]() -> Prepared& {
            {
                std::unique_lock lock(mutex_);
                item_done_.wait(lock, [&slot] { return slot->done; });
            }
            if (slot->error) std::rethrow_exception(slot->error);
            return *slot->prepared;
        };
        commit_(slot->item, prepared);
    }

    const std::size_t window_;
    Prepare prepare_;
    Commit commit_;
    std::deque<std::shared_ptr<Slot>> waiting_;  // the adding thread's alone

    std::mutex mutex_;
    std::condition_variable_any work_ready_;
    std::condition_variable item_done_;
    std::deque<std::shared_ptr<Slot>> unstarted_;
    // Last, so that the workers are joined before anything they use goes.
    std::vector<std::jthread> workers_;
};

}  // namespace quorix::driver
