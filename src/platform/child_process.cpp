// The child gets its standard input and output through two pipes; the
// parent writes the input and reads the output in one poll loop, so that a
// child that writes much before it has read all its input never blocks the
// two of them.  SIGPIPE is blocked in the writing thread while the input
// is written, and a pending one taken away after, so that a child that
// ends early does not end the run (several threads may run children).
#include "platform/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace quorix::platform {

namespace {

struct Pipe {
    int read_end = -1;
    int write_end = -1;
    bool open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        read_end = fds[0];
        write_end = fds[1];
        return true;
    }
    static void close_fd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~Pipe() {
        close_fd(read_end);
        close_fd(write_end);
    }
};

// Writes input to to_child and reads from from_child until the child has
// closed its output.
void exchange(int& to_child, int& from_child, const std::string& input, std::string& output) {
    size_t written = 0;
    if (input.empty()) Pipe::close_fd(to_child);
    char buffer[65536];
    while (from_child >= 0) {
        pollfd fds[2] = {{from_child, POLLIN, 0}, {to_child, POLLOUT, 0}};
        const nfds_t count = to_child >= 0 ? 2 : 1;
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = ::write(to_child, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            if (n < 0 && errno != EINTR && errno != EAGAIN) written = input.size();
            if (written == input.size()) Pipe::close_fd(to_child);
        }
        if ((fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = ::read(from_child, buffer, sizeof buffer);
            if (n > 0)
                output.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                Pipe::close_fd(from_child);
        }
    }
}

// This process's environment with the variables of setup set over it.
std::vector<std::string> child_environment(const ChildSetup& setup) {
    std::vector<std::string> words;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string_view entry(*v);
        const auto same_name = [&](const std::pair<std::string, std::string>& set) {
            return entry.size() > set.first.size() && entry.starts_with(set.first) && entry[set.first.size()] == '=';
        };
        if (std::none_of(setup.environment.begin(), setup.environment.end(), same_name)) words.emplace_back(entry);
    }
    for (const auto& [name, value] : setup.environment) words.push_back(name + "=" + value);
    return words;
}

std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

bool program_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (true) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        std::string candidate;
        candidate.reserve(folder.size() + program.size() + 2);
        candidate.append(folder.empty() ? std::string_view(".") : folder);
        candidate.push_back('/');
        candidate.append(program);
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input, size_t output_guess, const ChildSetup& setup) {
    ChildResult result;
    if (!program_on_path(program)) return result;
    result.output.reserve(output_guess);
    Pipe in;
    Pipe out;
    if (!in.open() || !out.open()) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read_end, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
    if (setup.errors_too)
        posix_spawn_file_actions_adddup2(&actions, out.write_end, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = pointers_to(words);
    std::vector<std::string> variables;
    std::vector<char*> envp;
    if (!setup.environment.empty()) {
        variables = child_environment(setup);
        envp = pointers_to(variables);
    }
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                       envp.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    result.started = true;
    Pipe::close_fd(in.read_end);
    Pipe::close_fd(out.write_end);
    // A write never waits for the child to read: poll says when it may.
    ::fcntl(in.write_end, F_SETFL, ::fcntl(in.write_end, F_GETFL) | O_NONBLOCK);
    sigset_t pipe_signal;
    sigset_t previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    exchange(in.write_end, out.read_end, input, result.output);
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1) {
        const timespec no_wait{0, 0};
        ::sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace quorix::platform
