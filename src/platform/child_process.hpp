// Running another program as a child process, without a shell: the
// program is looked for in the folders of PATH, its arguments are passed
// as they are, the given text is its standard input and its standard
// output is collected (its standard error is dropped unless asked for).  The site draws its
// call graphs this way with Graphviz.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quorix::platform {

struct ChildResult {
    bool started = false;  // false: the program was not found or could not be started
    int exit_status = -1;  // the status it ended with; -1 when it was ended by a signal
    std::string output;    // everything it wrote to its standard output
};

// What a child gets beyond its arguments and input: variables set in its
// environment (over the same names of this process's), and whether what it
// writes to its standard error is collected with its output.
struct ChildSetup {
    std::vector<std::pair<std::string, std::string>> environment;
    bool errors_too = false;
};

// Runs program (a name looked for in PATH) with arguments, feeding it input;
// room for output_guess bytes of its output is made at the start.
ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input, size_t output_guess = 0, const ChildSetup& setup = {});

// True when program is found as an executable file in a folder of PATH.
bool program_on_path(const std::string& program);

}  // namespace quorix::platform
