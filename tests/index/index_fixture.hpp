// The tree of index/tree/ indexed by a run of the built program, in a
// fresh folder that is the current folder for the test: src/main.c and
// src/helper.c include inc/util.h; helper.c also includes missing.h, which
// is nowhere.  quorix-query's answers are read in the same process.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "query/query_program.hpp"
#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace quorix::test {

struct QueryRun {
    int status = -1;
    std::string out;
    std::string errors;
};

inline QueryRun query(const std::vector<std::string>& words, const std::string& input = {}) {
    std::vector<std::string> args{"quorix-query"};
    args.insert(args.end(), words.begin(), words.end());
    std::istringstream in(input);
    std::ostringstream out, errors;
    QueryRun r;
    r.status = query::run_query_program(args, in, out, errors);
    r.out = out.str();
    r.errors = errors.str();
    return r;
}

// Copies the tree and the program into dir.
inline void lay_tree(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    fs::copy(QUORIX_INDEX_TREE, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    install_program(dir, default_test_config());
}

class IndexedTree : public ::testing::Test {
protected:
    void SetUp() override {
        lay_tree(dir_.path());
        const RunResult r = run_program(dir_.path(), {"--db=QUORIX.DB", "--recursive", "*.c"});
        ASSERT_TRUE(r.exited && r.status == 0) << r.console;
    }
    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    TempDir dir_{true};
};

}  // namespace quorix::test
