// A run of the built program over a small project of two sources and three
// headers, with the exports asked for: what each export test reads.
//
// main.c defines main (calls setup, twice twice, printf), one of two
// debug definitions (the other sits in an excluded #ifdef group) and the
// static, recursive twice; util.c defines setup (calls helper) and the
// static helper.  util.h includes inner.h; missing.h is never found.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace quorix::test {

inline const char* const MAIN_C =
    "#include \"util.h\"\n"          // 1
    "#include \"missing.h\"\n"       // 2
    "static int twice(int n);\n"     // 3
    "int main(void) {\n"             // 4
    "    setup();\n"                 // 5
    "    twice(2);\n"                // 6
    "    twice(3);\n"                // 7
    "    printf(\"x\");\n"           // 8
    "    return 0;\n"                // 9
    "}\n"                            // 10
    "#ifdef DEBUG\n"                 // 11
    "int debug(void) { return 1; }\n"  // 12
    "#else\n"                        // 13
    "int debug(void) { return 0; }\n"  // 14
    "#endif\n"                       // 15
    "static int twice(int n) {\n"    // 16
    "    return n ? twice(n - 1) : 0;\n"  // 17
    "}\n";                           // 18

inline const char* const UTIL_C =
    "#include \"util.h\"\n"          // 1
    "void setup(void) {\n"           // 2
    "    helper();\n"                // 3
    "}\n"                            // 4
    "static void helper(void) {\n"   // 5
    "}\n";                           // 6

class ExportRun {
public:
    // Runs quorix with args (then "*.c") in a fresh folder holding the
    // sources and the extra files, given as name and text.
    explicit ExportRun(std::vector<std::string> args,
                       const std::vector<std::pair<std::string, std::string>>& extra_files = {}) {
        namespace fs = std::filesystem;
        fs::copy_file(QUORIX_BINARY, dir_.path() / "quorix");
        fs::copy_file(QUORIX_TEST_CONFIG, dir_.path() / "QUORIX.CFG");
        write_file(dir_.path() / "main.c", MAIN_C);
        write_file(dir_.path() / "util.c", UTIL_C);
        write_file(dir_.path() / "util.h", "#include \"inner.h\"\nvoid setup(void);\n");
        write_file(dir_.path() / "inner.h", "\n");
        for (const auto& [name, text] : extra_files) write_file(dir_.path() / name, text);
        args.push_back("*.c");
        result_ = run_program(dir_.path(), args);
    }

    int status() const { return result_.status; }
    const std::string& console() const { return result_.console; }
    std::string file(const std::string& name) const { return read_file(dir_.path() / name); }
    std::filesystem::path path(const std::string& name) const { return dir_.path() / name; }

private:
    TempDir dir_;
    RunResult result_;
};

// True when a command can be found on PATH.
inline bool have_command(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace quorix::test
