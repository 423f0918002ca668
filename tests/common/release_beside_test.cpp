#include "common/release_beside.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorix {
namespace {

// Tells its log when it goes.
struct Noted {
    std::mutex& lock;
    std::vector<std::string>& log;
    std::string name;
    ~Noted() {
        std::lock_guard<std::mutex> hold(lock);
        log.push_back(name);
    }
};

// Everything handed is gone once the releaser is, in the order handed:
// a thing, then a release that clears what the thing pointed into.
TEST(ReleaseBeside, ReleasesAllInTheOrderHandedBeforeItGoes) {
    std::mutex lock;
    std::vector<std::string> log;
    std::vector<int> table(1000, 7);
    {
        ReleaseBeside release;
        release.give(std::unique_ptr<Noted>(new Noted{lock, log, "model"}));
        release.give(std::unique_ptr<Noted>());
        release.give(std::unique_ptr<Noted>(new Noted{lock, log, "drawings"}));
        release.run([&] {
            table.clear();
            std::lock_guard<std::mutex> hold(lock);
            log.push_back("table");
        });
    }
    EXPECT_EQ(log, (std::vector<std::string>{"model", "drawings", "table"}));
    EXPECT_TRUE(table.empty());
}

// Left to the process's end, memory may stay; a release with side
// effects runs all the same.
TEST(ReleaseBeside, ReleasesWithSideEffectsRunWhenLeftToExit) {
    std::mutex lock;
    std::vector<std::string> log;
    bool folder_removed = false;
    {
        ReleaseBeside release;
        release.give(std::unique_ptr<Noted>(new Noted{lock, log, "model"}));
        release.run([&] { folder_removed = true; });
        release.leave_to_exit();
    }
    EXPECT_TRUE(folder_removed);
}

TEST(ReleaseBeside, NothingHandedStartsNothing) {
    ReleaseBeside release;
}

}  // namespace
}  // namespace quorix
