// Running the built program as a user does: in a folder of its own, with
// the arguments given, standard output kept and QUORIX_CONSOLE=raw so that
// the console bytes are the program's own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorix::test {

struct ProgramRun {
    int status = -1;
    std::string console;
};

// Runs dir/quorix in dir; env holds NAME=VALUE lines added to the
// environment.
ProgramRun run_program(const std::filesystem::path& dir, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {});

}  // namespace quorix::test
