// The merge thread: jobs run one at a time, off the adding thread, in the
// order they were added; no more than the window waits; a job that throws
// has its error thrown again to the adder and drops the jobs after it; and
// destroying the thread waits for the running job and drops the rest.
#include "driver/merge_thread.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quorix::driver {
namespace {

TEST(MergeThread, RunsTheJobsOneAtATimeInTheOrderAdded) {
    std::vector<int> ran;
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<bool> on_adder = false;
    const std::thread::id adder = std::this_thread::get_id();
    MergeThread merges(3);
    for (int job = 0; job < 30; ++job)
        merges.add([&, job] {
            if (++running > 1) overlapped = true;
            if (std::this_thread::get_id() == adder) on_adder = true;
            ::usleep(static_cast<useconds_t>(job % 4 * 500));
            ran.push_back(job);
            --running;
        });
    merges.drain();
    std::vector<int> expected;
    for (int job = 0; job < 30; ++job) expected.push_back(job);
    EXPECT_EQ(ran, expected);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(on_adder);
}

TEST(MergeThread, AddWaitsWhileTheWindowIsFull) {
    std::atomic<bool> release = false;
    std::atomic<int> started = 0;
    MergeThread merges(2);
    merges.add([&] {
        ++started;
        while (!release) ::usleep(1000);
    });
    while (started == 0) ::usleep(1000);
    merges.add([] {});
    merges.add([] {});
    std::atomic<bool> third_added = false;
    std::jthread adder([&] {
        merges.add([] {});
        third_added = true;
    });
    ::usleep(50000);
    EXPECT_FALSE(third_added);
    release = true;
    adder.join();
    EXPECT_TRUE(third_added);
    merges.drain();
}

TEST(MergeThread, AFailingJobIsToldToTheAdderAndDropsTheJobsAfterIt) {
    std::vector<int> ran;
    MergeThread merges(8);
    std::atomic<bool> release = false;
    merges.add([&] {
        while (!release) ::usleep(1000);
        ran.push_back(1);
    });
    merges.add([] { throw std::runtime_error("no room"); });
    merges.add([&] { ran.push_back(3); });
    release = true;
    EXPECT_THROW(merges.drain(), std::runtime_error);
    EXPECT_THROW(merges.add([&] { ran.push_back(4); }), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST(MergeThread, DestroyingItWaitsForTheRunningJobAndDropsTheRest) {
    std::atomic<int> ran = 0;
    std::atomic<bool> started = false;
    {
        MergeThread merges(4);
        merges.add([&] {
            started = true;
            ::usleep(30000);
            ++ran;
        });
        merges.add([&] { ran += 10; });
        while (!started) ::usleep(1000);
    }
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace quorix::driver
