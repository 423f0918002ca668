// Reads the facts of files (file_digest.hpp) on a thread of its own while
// the run goes on, so that the index has them when the run ends instead of
// reading every file then.  Files are handed in by number, in any order;
// facts() waits for those still pending.  Without a thread to be had, the
// facts are read when asked for.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "index/file_digest.hpp"

namespace quorix::index {

class FileHasher {
public:
    FileHasher() = default;
    ~FileHasher();
    FileHasher(const FileHasher&) = delete;
    FileHasher& operator=(const FileHasher&) = delete;

    // File number id (0, 1, 2 ... in turn) is at host_path.
    void add(std::size_t id, const std::string& host_path);
    // The facts of every file added, in the order of their numbers.
    std::vector<std::optional<FileFacts>> facts();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::size_t, std::string>> pending_;
    std::vector<std::optional<FileFacts>> facts_;
    std::vector<std::string> paths_;
    std::size_t busy_ = 0;  // files taken by the thread and not yet done
    bool stopping_ = false;
    bool started_ = false;
    std::thread thread_;
};

}  // namespace quorix::index
