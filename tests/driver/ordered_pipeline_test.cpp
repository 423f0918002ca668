// The ordered commit: whatever order the preparations finish in, the items
// are committed in the order they were added, on the adding thread, with
// their own preparations; no more than the window waits at a time; and a
// commit or a preparation that fails stops the pipeline there, without
// committing what comes after it and without leaving a worker behind.
#include "driver/ordered_pipeline.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quorix::driver {
namespace {

using Pipeline = OrderedPipeline<int, std::string>;

TEST(OrderedPipeline, CommitsInTheOrderAddedWhateverOrderThePreparationsEnd) {
    std::vector<int> committed;
    std::atomic<int> in_flight = 0;
    std::atomic<int> most_in_flight = 0;
    const std::thread::id adder = std::this_thread::get_id();
    {
        Pipeline pipeline(
            4, 3,
            [&](const int& item) {
                int now = ++in_flight;
                for (int seen = most_in_flight; now > seen && !most_in_flight.compare_exchange_weak(seen, now);) {
                }
                // The later items end first.
                ::usleep(static_cast<useconds_t>(20000 - item % 5 * 4000));
                return "prepared " + std::to_string(item);
            },
            [&](int& item, const std::function<std::string&()>& prepared) {
                EXPECT_EQ(std::this_thread::get_id(), adder);
                EXPECT_EQ(prepared(), "prepared " + std::to_string(item));
                --in_flight;
                committed.push_back(item);
            });
        for (int item = 0; item < 20; ++item) {
            pipeline.add(item);
            EXPECT_LE(pipeline.waiting(), 3u);
        }
        pipeline.drain();
        EXPECT_EQ(pipeline.waiting(), 0u);
    }
    std::vector<int> expected;
    for (int item = 0; item < 20; ++item) expected.push_back(item);
    EXPECT_EQ(committed, expected);
    // The window, and the one being committed.
    EXPECT_LE(most_in_flight, 4);
}

TEST(OrderedPipeline, AFailingCommitStopsThePipelineThere) {
    std::vector<int> committed;
    std::atomic<int> prepared_count = 0;
    EXPECT_THROW(
        {
            Pipeline pipeline(
                2, 4,
                [&](const int& item) {
                    ++prepared_count;
                    ::usleep(5000);
                    return std::to_string(item);
                },
                [&](int& item, const std::function<std::string&()>& prepared) {
                    prepared();
                    if (item == 6) throw std::runtime_error("the 7th fails");
                    committed.push_back(item);
                });
            for (int item = 0; item < 100; ++item) pipeline.add(item);
            pipeline.drain();
        },
        std::runtime_error);
    EXPECT_EQ(committed, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Only the window ahead of the failing item was ever prepared.
    EXPECT_LE(prepared_count, 12);
}

TEST(OrderedPipeline, AFailingPreparationFailsItsOwnCommitWhereItAsksForIt) {
    std::vector<std::string> steps;
    Pipeline pipeline(
        3, 2,
        [](const int& item) -> std::string {
            if (item == 1) throw std::runtime_error("no memory");
            return std::to_string(item);
        },
        [&](int& item, const std::function<std::string&()>& prepared) {
            steps.push_back("before " + std::to_string(item));
            try {
                steps.push_back(prepared());
            } catch (const std::runtime_error& e) {
                steps.push_back(e.what());
            }
        });
    for (int item = 0; item < 3; ++item) pipeline.add(item);
    pipeline.drain();
    EXPECT_EQ(steps, (std::vector<std::string>{"before 0", "0", "before 1", "no memory", "before 2", "2"}));
}

}  // namespace
}  // namespace quorix::driver
