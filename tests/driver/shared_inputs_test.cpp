// The names the run itself writes while it processes its sources (the
// per-file reports and the work file), told by their endings in any case;
// every other name, of any length, is not one of them.
#include "driver/shared_inputs.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace quorix::driver {
namespace {

TEST(RunWrittenNames, AreToldByTheirEndingsInAnyCase) {
    struct Case {
        std::string_view name;
        bool written;
    } cases[] = {
        {"out/FORK.NST", true},  {"fork.nst", true},        {"a/b/fork.Mcr", true}, {"fork.ict", true},
        {"FORK.ERR", true},      {"fork.xrf", true},        {"QUORIX.TMP", true},   {"work/quorix.tmp", true},
        {".nst", true},          {"fork.c", false},         {"fork.h", false},      {"include/linux/sched.h", false},
        {"fork.nsth", false},    {"fork.nst.h", false},     {"OTHER.TMP", false},   {"nst", false},
        {"", false},             {"a.b", false},            {"fork.hh", false},     {"x.xrff", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_run_written_name(c.name), c.written) << c.name;
}

}  // namespace
}  // namespace quorix::driver
