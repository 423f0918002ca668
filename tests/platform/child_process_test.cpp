// A child's environment and standard error: variables set over this
// process's own, others passed on, and its errors collected only when
// asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/child_process.hpp"

namespace quorix::platform {
namespace {

TEST(ChildProcess, VariablesSetOverTheOwnAndOthersPassedOn) {
    ::setenv("QUORIX_CHILD_KEPT", "kept", 1);
    ::setenv("QUORIX_CHILD_SET", "old", 1);
    ChildSetup setup;
    setup.environment = {{"QUORIX_CHILD_SET", "new value"}, {"QUORIX_CHILD_ADDED", "added"}};
    const ChildResult r = run_child(
        "sh", {"-c", "printf '%s|%s|%s' \"$QUORIX_CHILD_KEPT\" \"$QUORIX_CHILD_SET\" \"$QUORIX_CHILD_ADDED\""}, "", 0,
        setup);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output, "kept|new value|added");
    // A name that only begins like a set one is not taken for it.
    ::setenv("QUORIX_CHILD_SET_TOO", "other", 1);
    EXPECT_EQ(run_child("sh", {"-c", "printf %s \"$QUORIX_CHILD_SET_TOO\""}, "", 0, setup).output, "other");
    ::unsetenv("QUORIX_CHILD_KEPT");
    ::unsetenv("QUORIX_CHILD_SET");
    ::unsetenv("QUORIX_CHILD_SET_TOO");
}

TEST(ChildProcess, ErrorsCollectedOnlyWhenAskedFor) {
    const std::vector<std::string> both{"-c", "printf out; printf err >&2"};
    EXPECT_EQ(run_child("sh", both, "").output, "out");
    ChildSetup setup;
    setup.errors_too = true;
    EXPECT_EQ(run_child("sh", both, "", 0, setup).output, "outerr");
}

TEST(ChildProcess, InputFedAndStatusKept) {
    const ChildResult r = run_child("sh", {"-c", "cat; exit 3"}, "fed\n");
    EXPECT_EQ(r.output, "fed\n");
    EXPECT_EQ(r.exit_status, 3);
    EXPECT_FALSE(run_child("quorix-no-such-program", {}, "").started);
}

}  // namespace
}  // namespace quorix::platform
