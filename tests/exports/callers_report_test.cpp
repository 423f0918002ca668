// --callers beside the end-to-end cases of its layout: a run whose table
// holds no function, and a report that cannot be created.
#include <gtest/gtest.h>

#include "common/messages.hpp"
#include "exports/callers_report.hpp"
#include "exports_fixture.hpp"

namespace quorix::test {
namespace {

// With -n alone no function is extracted: the report says so.
TEST(CallersReport, RunWithoutFunctions) {
    ExportRun run({"-n", "--callers"});
    ASSERT_EQ(run.status(), 0);
    EXPECT_EQ(run.file("QUORIX.CLR"), std::string(REPORT_BANNER) + exports::CALLERS_TITLE + RULE_LINE + "\n" +
                                          NO_FUNCTIONS_TEXT);
}

TEST(CallersReport, ReportThatCannotBeCreated) {
    ExportRun run({"-n", "--callers", "-Onofolder/X"});
    EXPECT_EQ(run.status(), 1);
    EXPECT_TRUE(run.console().ends_with(std::string(exports::CLR_OPEN_FAILURE) + "\n\n\x1b[>5l")) << run.console();
}

}  // namespace
}  // namespace quorix::test
