#include "common/release_beside.hpp"

#include <system_error>

namespace quorix {

ReleaseBeside::~ReleaseBeside() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    handed_.notify_one();
    if (thread_.joinable()) thread_.join();
    // Left when no thread could be started.
    for (std::function<void()>& release : pending_) release();
}

void ReleaseBeside::run(std::function<void()> release) {
    std::unique_lock<std::mutex> hold(lock_);
    if (!started_) {
        started_ = true;
        try {
            thread_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            // Released here, one after the other.
        }
    }
    if (!thread_.joinable()) {
        hold.unlock();
        release();
        return;
    }
    pending_.push_back(std::move(release));
    hold.unlock();
    handed_.notify_one();
}

void ReleaseBeside::work() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        handed_.wait(hold, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return;
        std::function<void()> release = std::move(pending_.front());
        pending_.pop_front();
        hold.unlock();
        release();
        release = nullptr;
        hold.lock();
    }
}

}  // namespace quorix
