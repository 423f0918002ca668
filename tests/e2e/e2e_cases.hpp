// The case folders of the end-to-end tests (see e2e_test.cpp for the files
// of a case): their names, and a run folder set up for one of them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorix::test {

// Every case, as GROUP/CASE, in byte order.  A case folder that holds
// files "args.WAY" in place of "args" is one case per file, GROUP/CASE:WAY,
// every one of them expecting the folder's files.
std::vector<std::string> case_names();
std::filesystem::path case_folder(const std::string& name);
// The arguments file of a case.
std::filesystem::path case_args_file(const std::string& name);

// The name of a case as a test's name: its letters and digits, '_' for
// every other character.
std::string case_test_name(const std::string& name);

// "\e" in a case's console text stands for the escape character.
std::string replace_escapes(std::string text);

// What a case runs with once its folder is set up.
struct CaseRun {
    std::vector<std::string> args;  // Shift-JIS, after the program name
    std::vector<std::string> env;
};

// Puts the program, its configuration and the case's input into dir.
CaseRun set_up_case(const std::string& name, const std::filesystem::path& dir);

}  // namespace quorix::test
