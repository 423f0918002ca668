#include "common/release_beside.hpp"

#include <system_error>

// A build that looks for leaks frees everything: nothing is left to the
// process's end there.
#if defined(__SANITIZE_ADDRESS__)
#define QUORIX_FREES_EVERYTHING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define QUORIX_FREES_EVERYTHING 1
#endif
#endif

namespace quorix {

ReleaseBeside::~ReleaseBeside() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    handed_.notify_one();
    if (thread_.joinable()) thread_.join();
    // Left when no thread could be started.
    for (Release& release : pending_)
        if (!(leaving_ && release.memory_only)) release.act();
}

void ReleaseBeside::leave_to_exit() {
#if !defined(QUORIX_FREES_EVERYTHING)
    std::lock_guard<std::mutex> hold(lock_);
    leaving_ = true;
#endif
}

void ReleaseBeside::hand(Release release) {
    std::unique_lock<std::mutex> hold(lock_);
    if (leaving_ && release.memory_only) return;  // left to the process's end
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
        release.act();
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
        Release release = std::move(pending_.front());
        pending_.pop_front();
        if (leaving_ && release.memory_only) continue;  // left to the process's end
        hold.unlock();
        release.act();
        release.act = nullptr;
        hold.lock();
    }
}

}  // namespace quorix
