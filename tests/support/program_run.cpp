#include "support/program_run.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/test_support.hpp"

namespace quorix::test {

ProgramRun run_program(const std::filesystem::path& dir, const std::vector<std::string>& args,
                       const std::vector<std::string>& env) {
    const std::filesystem::path out = dir / ".console";
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        if (std::freopen(out.c_str(), "wb", stdout) == nullptr) ::_exit(127);
        ::setenv("QUORIX_CONSOLE", "raw", 1);
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        std::string program = "./quorix";
        argv.push_back(program.data());
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ProgramRun result;
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.console = read_file(out);
    std::filesystem::remove(out);
    return result;
}

}  // namespace quorix::test
