/*
 * A single worker pops jobs from the front of the queue and runs them with the mutex released,
 * while add and drain sleep until there is room or nothing is left. The queue, the running flag
 * and the stored error are shared under that mutex. The error is never cleared, so every later add
 * or drain throws it again.
 */
#include "driver/merge_thread.hpp"

#include <utility>

namespace quorix::driver {

MergeThread::MergeThread(std::size_t window)
    : window_(window == 0 ? 1 : window), thread_([this](std::stop_token stop) { work(stop); }) {}

MergeThread::~MergeThread() {
    {
        std::lock_guard lock(mutex_);
        // Must come before the stop request: the worker's wait heeds a stop only once the queue is
        // empty, so jobs left here would still run.
        jobs_.clear();
    }
    thread_.request_stop();
    // The jthread joins as it goes: after the running job, if any.
}

void MergeThread::add(Job job) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return error_ || jobs_.size() < window_; });
    throw_error_if_any();
    jobs_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
}

void MergeThread::drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return error_ || (jobs_.empty() && !running_); });
    throw_error_if_any();
}

void MergeThread::throw_error_if_any() {
    if (error_) std::rethrow_exception(error_);
}

void MergeThread::work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!changed_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so drain cannot see an empty queue while a job is in
        // hand.
        running_ = true;
        lock.unlock();
        std::exception_ptr error;
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        // The job's captures go before the turn hears that it is done.
        job = nullptr;
        lock.lock();
        running_ = false;
        if (error) {
            error_ = error;
            jobs_.clear();
        }
        changed_.notify_all();
    }
}

}  // namespace quorix::driver
