// Runs that share a work folder take turns with its work file: each holds
// the folder's lock from before it first writes the work file to its end,
// so two runs started at once write exactly what they write one after the
// other.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {
namespace {

// A source large enough that its run takes a while: functions that call
// one another, with braces, conditionals and identifiers for every report.
std::string generated_source(const std::string& prefix, int functions) {
    std::string text;
    for (int i = 0; i < functions; ++i) {
        std::string n = prefix + std::to_string(i);
        text += "int " + n + "(int a)\n{\n#if defined(X" + n + ")\n    a++;\n#endif\n";
        text += "    return " + (i > 0 ? prefix + std::to_string(i - 1) : std::string("abs")) + "(a) + v" + n + ";\n}\n";
    }
    return text;
}

// Every file of dir but the program, its configuration and the sources.
std::map<std::string, std::string> reports_in(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name == "quorix" || name == "QUORIX.CFG" || name == "ONE.C" || name == "TWO.C") continue;
        files[name] = read_file(entry.path());
    }
    return files;
}

void prepare(const fs::path& dir) {
    install_program(dir, default_test_config());
    write_file(dir / "ONE.C", generated_source("one", 4000));
    write_file(dir / "TWO.C", generated_source("two", 4000));
}

const std::vector<std::string> FIRST = {"-Oone", "ONE.C"};
const std::vector<std::string> SECOND = {"-Otwo", "TWO.C"};

TEST(WorkFolderLock, TwoRunsAtOnceWriteWhatTheyWriteOneAfterTheOther) {
    TempDir one_after_other, at_once;
    prepare(one_after_other.path());
    prepare(at_once.path());

    RunResult first = run_program(one_after_other.path(), FIRST);
    RunResult second = run_program(one_after_other.path(), SECOND);
    ASSERT_EQ(first.status, 0) << first.console;
    ASSERT_EQ(second.status, 0) << second.console;

    StartedRun a = start_program(at_once.path(), FIRST, {}, ".console1");
    StartedRun b = start_program(at_once.path(), SECOND, {}, ".console2");
    RunResult ra = wait_program(a);
    RunResult rb = wait_program(b);
    EXPECT_EQ(ra.status, 0) << ra.console;
    EXPECT_EQ(rb.status, 0) << rb.console;
    EXPECT_TRUE(ra.console == first.console);
    EXPECT_TRUE(rb.console == second.console);

    std::map<std::string, std::string> expected = reports_in(one_after_other.path());
    std::map<std::string, std::string> actual = reports_in(at_once.path());
    EXPECT_EQ(expected.size(), 16u) << "per file .NST .MCR .ICT .XRF, per run .TRE .DEF .USE .XRF, no work file";
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [name, bytes] : expected) EXPECT_TRUE(actual[name] == bytes) << name;
}

// While another holds the lock, a run waits before it writes the work file.
TEST(WorkFolderLock, RunWaitsForTheHolder) {
    TempDir dir;
    prepare(dir.path());
    int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    StartedRun run = start_program(dir.path(), FIRST);
    // Nothing shows the wait from outside but the missing work file.
    for (int i = 0; i < 30; ++i) {
        ::usleep(10000);
        EXPECT_FALSE(fs::exists(dir.path() / "QUORIX.TMP"));
    }
    int status = 0;
    EXPECT_EQ(::waitpid(run.pid, &status, WNOHANG), 0) << "the run ended while the lock was held";
    ::close(held);
    RunResult result = wait_program(run);
    EXPECT_EQ(result.status, 0) << result.console;
    EXPECT_TRUE(fs::exists(dir.path() / "one.TRE"));
}

}  // namespace
}  // namespace quorix::test
