// The second step of each source's merge (the analysis joining the run-wide
// tables), on a thread of its own, so that the turns of the sources that
// follow (their progress lines and files) go on beside it.  The jobs run
// one at a time, strictly in the order they were added, so that the tables
// are filled exactly as when the turns merge them themselves.  At most a
// few jobs wait: add waits for room, so that the results held stay few.
//
// A job that throws ends the thread's use: its error is thrown again by the
// next add or drain, and the jobs after it are dropped (the run ends).
// Destroying the thread drops the jobs not started and waits for the one
// running, so that no job outlives the tables it fills.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace quorix::driver {

class MergeThread {
public:
    using Job = std::function<void()>;

    // Throws std::system_error when no thread is to be had.
    explicit MergeThread(std::size_t window);
    ~MergeThread();
    MergeThread(const MergeThread&) = delete;
    MergeThread& operator=(const MergeThread&) = delete;

    // Queues job after those added before.
    void add(Job job);
    // Returns once every job added has run.
    void drain();

private:
    void work(std::stop_token stop);
    void throw_error_if_any();

    const std::size_t window_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Job> jobs_;
    bool running_ = false;
    std::exception_ptr error_;
    // Last, so that the thread is joined before anything it uses goes.
    std::jthread thread_;
};

}  // namespace quorix::driver
