/*
 * Forks and executes the copied binary inside a test's folder, then collects its exit status and
 * captured standard output. Starting hands back a pid and a console path, and waiting consumes
 * both, so each started run is waited for once.
 */
#include "support/program_run.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {

void install_program(const fs::path& dir, const std::optional<std::string>& config) {
    fs::copy_file(QUORIX_BINARY, dir / "quorix", fs::copy_options::overwrite_existing);
    if (config) write_file(dir / "QUORIX.CFG", *config);
}

std::string default_test_config() { return read_file(QUORIX_TEST_CONFIG); }

StartedRun start_program(const fs::path& dir, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, const std::string& console_name) {
    StartedRun run;
    // Runs under way together in one folder need different console names. The child opens this
    // path after chdir, so dir has to be absolute.
    run.console_file = dir / console_name;
    // Everything the child needs is made before it is forked.
    std::vector<std::string> words = {"./quorix"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers borrow from words, which must not change before execv.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings = {"QUORIX_CONSOLE=raw"};
    // Later entries win in putenv, so env can override QUORIX_CONSOLE.
    settings.insert(settings.end(), env.begin(), env.end());

    run.pid = ::fork();
    if (run.pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        if (std::freopen(run.console_file.c_str(), "wb", stdout) == nullptr) ::_exit(127);
        // The run speaks its default language unless a test asks for another.
        ::unsetenv("QUORIX_LANG");
        // putenv keeps the pointer itself; settings outlives it until execv replaces the process.
        for (std::string& s : settings) ::putenv(s.data());
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return run;
}

RunResult wait_program(const StartedRun& run) {
    RunResult result;
    int wstatus = 0;
    ::waitpid(run.pid, &wstatus, 0);
    result.exited = WIFEXITED(wstatus);
    // A run killed by signal 9 gives 137; a failed chdir, freopen or execv gives 127.
    result.status = result.exited ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.console = read_file(run.console_file);
    fs::remove(run.console_file);
    return result;
}

RunResult run_program(const fs::path& dir, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return wait_program(start_program(dir, args, env));
}

}  // namespace quorix::test
