// An export asked for without any output letter is all the run writes:
// the reports it reads are collected in memory, never written.  One row
// per export that writes a file or a folder of its own.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/exports_fixture.hpp"

namespace quorix::test {
namespace {

struct AloneRow {
    const char* name;
    const char* option;
    const char* written;  // the file or folder it writes
};

class ExportAlone : public testing::TestWithParam<AloneRow> {};

// The names in the run's folder that it did not hold before the run.
std::vector<std::string> written_names(const ExportRun& run) {
    const std::vector<std::string> given{"QUORIX.CFG", "inner.h", "main.c", "quorix", "util.c", "util.h"};
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(run.path(""))) {
        const std::string name = entry.path().filename();
        if (std::find(given.begin(), given.end(), name) == given.end()) written.push_back(name);
    }
    std::sort(written.begin(), written.end());
    return written;
}

TEST_P(ExportAlone, ItIsAllTheRunWrites) {
    const AloneRow& row = GetParam();
    ExportRun run({"--modern", row.option});
    ASSERT_EQ(run.status(), 0) << run.console();
    EXPECT_EQ(written_names(run), std::vector<std::string>{row.written});
}

const AloneRow ROWS[] = {
    {"metrics", "--metrics=figures.csv", "figures.csv"},
    {"html", "--html=site", "site"},
    {"tags", "--tags=tags", "tags"},
    {"call_graph", "--dot=calls.dot", "calls.dot"},
    {"include_graph", "--include-dot=includes.dot", "includes.dot"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ExportAlone, testing::ValuesIn(ROWS),
                         [](const testing::TestParamInfo<AloneRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorix::test
