/*
 * Works off a queue of files shared by one worker thread and the caller of facts. add queues a
 * file and starts the thread the first time; the worker and facts both take entries from the
 * front, and mutex_ is released while a file is read. facts returns once the queue is empty and
 * the worker is idle.
 */
#include "index/file_hasher.hpp"

#include <system_error>

namespace quorix::index {

FileHasher::~FileHasher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued files are dropped, but join still waits for one being read.
        pending_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FileHasher::add(std::size_t id, const std::string& host_path) {
    {
        std::lock_guard lock(mutex_);
        if (paths_.size() <= id) paths_.resize(id + 1);
        paths_[id] = host_path;
        if (facts_.size() <= id) facts_.resize(id + 1);
        pending_.emplace_back(id, host_path);
        if (!started_) {
            // Set before the attempt, so a thread that can't start is not tried again.
            started_ = true;
            try {
                thread_ = std::thread([this] { work(); });
            } catch (const std::system_error&) {
                // Read when asked for.
            }
        }
    }
    wake_.notify_one();
}

void FileHasher::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) return;
        auto [id, path] = std::move(pending_.front());
        pending_.pop_front();
        ++busy_;
        lock.unlock();
        std::optional<FileFacts> read = file_facts(path);
        lock.lock();
        // facts_ may have grown during the read, so the slot is looked up afresh under the lock.
        facts_[id] = std::move(read);
        --busy_;
        wake_.notify_all();
    }
}

std::vector<std::optional<FileFacts>> FileHasher::facts() {
    std::unique_lock lock(mutex_);
    // What the thread has not taken yet is read here, beside it.
    while (!pending_.empty()) {
        auto [id, path] = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        std::optional<FileFacts> read = file_facts(path);
        lock.lock();
        facts_[id] = std::move(read);
    }
    wake_.wait(lock, [this] { return busy_ == 0; });
    return facts_;
}

}  // namespace quorix::index
