// Running the built program in a folder of its own, as the end-to-end tests
// do: a copy of the binary beside a QUORIX.CFG, standard output kept in a
// file of the folder, QUORIX_CONSOLE=raw unless env says otherwise.  A run
// can be started and waited for separately, so that a test can run two at
// once or send one a signal.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorix::test {

// Copies the binary into dir and, when config is given, writes it there as
// QUORIX.CFG.
void install_program(const std::filesystem::path& dir, const std::optional<std::string>& config);
// The configuration of the end-to-end cases.
std::string default_test_config();

struct StartedRun {
    pid_t pid = -1;
    std::filesystem::path console_file;
};

struct RunResult {
    bool exited = false;  // ended by exit, not killed by a signal
    int status = -1;      // the exit status, or 128 + the signal that killed it
    std::string console;
};

// env: NAME=VALUE lines; console_name: the file of dir that keeps standard
// output (removed when the run is waited for).
StartedRun start_program(const std::filesystem::path& dir, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}, const std::string& console_name = ".console");
RunResult wait_program(const StartedRun& run);
RunResult run_program(const std::filesystem::path& dir, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});

}  // namespace quorix::test
