// The console on a real terminal: QUORIX runs in a tmux pane of 120 x 40
// with a UTF-8 locale, and the pane's text must show each progress line as
// a Shift-JIS console shows it: the file name with its "...", then the last
// progress text, with nothing overwritten and nothing stray.  Skipped where
// tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.hpp"
#include "support/u8.hpp"

namespace fs = std::filesystem;

namespace {

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// The pane's lines without the empty ones at the end.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text + "\n";
}

TEST(Terminal, ProgressLinesInATmuxPane) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    quorix::test::TempDir run_dir;
    const fs::path dir = run_dir.path();
    fs::copy_file(QUORIX_BINARY, dir / "quorix");
    fs::copy_file(QUORIX_TEST_CONFIG, dir / "QUORIX.CFG");
    quorix::test::write_file(dir / "A.C", "int main(void)\n{\n    return f();\n}\nint f(void)\n{\n    return 0;\n}\n");

    const std::string socket = "quorix-test-" + std::to_string(::getpid());
    const std::string tmux = "tmux -L " + socket + " -f /dev/null";
    const std::string inner = "env -u QUORIX_CONSOLE LC_ALL=C.UTF-8 ./quorix -dnt A.C; " + tmux + " wait-for -S done; sleep 60";
    const std::string start = "cd '" + dir.string() + "' && LC_ALL=C.UTF-8 " + tmux +
                              " -u new-session -d -x 120 -y 40 -s run \"" + inner + "\"";
    ASSERT_EQ(std::system(start.c_str()), 0);
    const std::string capture = dir.string() + "/pane.txt";
    const int waited = std::system(("timeout 30 " + tmux + " wait-for done").c_str());
    std::system((tmux + " capture-pane -p -t run > '" + capture + "'").c_str());
    std::system((tmux + " kill-server").c_str());
    ASSERT_EQ(waited, 0) << "the run did not finish";

    const std::string expected = u8str(
        u8"【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers\n"
        u8"\n"
        u8"現在処理中のプログラム　          A.C...    ★終了...\n"
        u8"\n"
        u8"現在、全てのファイルの集計処理中...    ★終了...\n");
    EXPECT_EQ(trimmed(quorix::test::read_file(capture)), expected);
}

}  // namespace
