// --metrics: the CSV of the fixture project's definitions, counted by hand,
// and the quoting of RFC 4180.
#include <gtest/gtest.h>

#include "exports/metrics_csv.hpp"
#include "exports_fixture.hpp"

namespace quorix::test {
namespace {

// The fourteen columns, shared by the three tests. The header ends in CRLF, as each row does.
const char* const HEADER =
    "file,name,line,file_local,first_line,last_line,lines,statements,max_brace_depth,parameters,complexity,"
    "fan_in,fan_out,max_if_depth\r\n";

TEST(MetricsCsv, OneRowPerDefinitionInDefinitionOrder) {
    ExportRun run({"--metrics=m.csv"});
    ASSERT_EQ(run.status(), 0);
    EXPECT_EQ(run.file("m.csv"), std::string(HEADER) +
                                     "main.c,main,4,0,4,10,7,5,0,0,1,0,3,0\r\n"
                                     "main.c,debug,14,0,14,14,1,1,0,0,1,0,0,0\r\n"
                                     "main.c,twice,16,1,16,18,3,1,0,1,2,2,1,0\r\n"
                                     "util.c,setup,2,0,2,4,3,1,0,0,1,1,1,0\r\n"
                                     "util.c,helper,5,1,5,6,2,0,0,0,1,1,0,0\r\n");
}

TEST(MetricsCsv, WithoutTheFunctionAnalysisOnlyTheHeader) {
    // The file is still written and the run succeeds, with no rows.
    ExportRun run({"-m", "--metrics=m.csv"});
    ASSERT_EQ(run.status(), 0);
    EXPECT_EQ(run.file("m.csv"), HEADER);
}

// Calls the formatter directly, without a run. Only the field that needs it is quoted, its inner
// quotes doubled; the name f stays bare. Complexity is not set here, so the 1 in the row is the
// default.
TEST(MetricsCsv, FieldsWithCommasAndQuotesAreQuoted) {
    metrics::FunctionMetrics m;
    m.name = "f";
    m.file = "dir,with \"quotes\"/a.c";
    m.line = m.first_line = m.last_line = m.lines = 1;
    EXPECT_EQ(exports::metrics_csv({m}),
              std::string(HEADER) + "\"dir,with \"\"quotes\"\"/a.c\",f,1,0,1,1,1,0,0,0,1,0,0,0\r\n");
}

}  // namespace
}  // namespace quorix::test
