// An interrupt (SIGINT, SIGTERM, SIGHUP) ends a run with status 128 + the
// signal number, after showing the cursor again (as the console renders
// it) and removing the work file; the work folder's lock goes with the
// process.  A run that is still waiting for the lock leaves the work file
// alone: it belongs to the run that holds the lock.  A run with more than
// one job preprocesses in memory, so the signal there comes while the
// source is being preprocessed and before its work file is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {
namespace {

// A source whose #if takes many seconds to evaluate (2^26 operands), while
// its work file is open: the run is certainly busy when the signal comes.
std::string slow_source() {
    std::string text;
    const int levels = 26;
    for (int i = 0; i < levels; ++i)
        text += "#define A" + std::to_string(i) + " (A" + std::to_string(i + 1) + "+A" + std::to_string(i + 1) + ")\n";
    text += "#define A" + std::to_string(levels) + " 1\n#if A0\n#endif\nint x;\n";
    return text;
}

bool wait_for_file(const fs::path& path) {
    for (int i = 0; i < 3000; ++i) {
        if (fs::exists(path)) return true;
        ::usleep(10000);
    }
    return false;
}

// Until the run's console shows text.
bool wait_for_console(const fs::path& console_file, const std::string& text) {
    for (int i = 0; i < 3000; ++i) {
        if (read_file(console_file).find(text) != std::string::npos) return true;
        ::usleep(10000);
    }
    return false;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Interrupt, ShowsTheCursorRemovesTheWorkFileAndEndsWith128PlusTheSignal) {
    struct Case {
        int signal_number;
        const char* console;
        std::string cursor;
        const char* jobs = "--jobs=1";
    } cases[] = {
        {SIGINT, "raw", "\x1b[>5l"},
        {SIGTERM, "raw", "\x1b[>5l"},
        {SIGHUP, "raw", "\x1b[>5l"},
        {SIGINT, "utf8", "\x1b[?25h"},
        {SIGINT, "raw", "\x1b[>5l", "--jobs=8"},
        {SIGTERM, "raw", "\x1b[>5l", "--jobs=8"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        install_program(dir.path(), default_test_config());
        write_file(dir.path() / "SLOW.C", slow_source());
        write_file(dir.path() / "FAST.C", "int y;\n");
        StartedRun run = start_program(dir.path(), {c.jobs, "-n", "SLOW.C", "FAST.C"},
                                       {std::string("QUORIX_CONSOLE=") + c.console});
        if (std::string(c.jobs) == "--jobs=1")
            ASSERT_TRUE(wait_for_file(dir.path() / "QUORIX.TMP"));
        else
            ASSERT_TRUE(wait_for_console(run.console_file, "★プリプロセス中"));
        ASSERT_EQ(::kill(run.pid, c.signal_number), 0);
        RunResult result = wait_program(run);
        EXPECT_TRUE(result.exited) << c.signal_number;
        EXPECT_EQ(result.status, 128 + c.signal_number);
        EXPECT_TRUE(ends_with(result.console, c.cursor)) << c.signal_number << " " << c.console;
        EXPECT_FALSE(fs::exists(dir.path() / "QUORIX.TMP")) << c.signal_number;
        // The source after the one interrupted leaves nothing.
        EXPECT_FALSE(fs::exists(dir.path() / "FAST.NST")) << c.signal_number;
    }
}

TEST(Interrupt, RunWaitingForTheLockLeavesTheWorkFileAlone) {
    TempDir dir;
    install_program(dir.path(), default_test_config());
    write_file(dir.path() / "A.C", "int a;\n");
    int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    write_file(dir.path() / "QUORIX.TMP", "the holder's work file\n");

    StartedRun run = start_program(dir.path(), {"-n", "A.C"});
    // The run shows its file, then waits for the lock.
    ASSERT_TRUE(wait_for_console(run.console_file, "A.C..."));
    ::usleep(50000);
    ASSERT_EQ(::kill(run.pid, SIGTERM), 0);
    RunResult result = wait_program(run);
    ::close(held);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 128 + SIGTERM);
    EXPECT_TRUE(ends_with(result.console, "A.C...    \x1b[>5l"));
    EXPECT_EQ(read_file(dir.path() / "QUORIX.TMP"), "the holder's work file\n");
}

}  // namespace
}  // namespace quorix::test
