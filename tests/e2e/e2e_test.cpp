// End-to-end cases: each folder under cases/GROUP/ is one run of the built
// program in a fresh temporary folder, with a QUORIX.CFG beside a copy of
// the binary.  A case folder holds:
//   args        the arguments, one per line (UTF-8, passed as Shift-JIS);
//               files args.WAY in its place make one case per way of
//               running the same input to the same expected files
//   input/      files copied into the run folder byte for byte; a name
//               ending in ".u8" is converted from UTF-8 to Shift-JIS and
//               loses that suffix; "@RUN_DIR@" in a file becomes the run
//               folder's absolute path (for files that name absolute paths,
//               such as a compile_commands.json)
//   QUORIX.CFG  optional; replaces the default test configuration
//   no_config   optional: when present, no QUORIX.CFG is placed at all
//   expected/   files the run must leave, written in UTF-8 (converted to
//               Shift-JIS before comparing; "├", "└", "│" become the PC-98
//               codes the reports use)
//   console     optional: the expected standard output; "\e" stands for
//               the escape character; a file console.WAY holds that of
//               the way args.WAY when it differs
//   status      optional: the expected exit status (0 when absent)
//   absent      optional: names, one per line, that must not exist after
//               the run
//   env         optional: NAME=VALUE lines added to the environment
// Expected bytes are written by hand from the rules, never captured from
// the program's output.
//
// Every case with arguments runs a second time with --utf8 in front of
// them: each expected report, converted from its Shift-JIS bytes to UTF-8,
// must equal what that run wrote, and the expected console, rendered as
// for a UTF-8 terminal, what it showed.  And once more with --lang=en in
// front of them: the English run ends with the same status and leaves the
// same files as the run in the default language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "e2e_cases.hpp"
#include "platform/console.hpp"
#include "platform/encoding.hpp"
#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;
using quorix::platform::sjis_to_utf8;
using quorix::platform::utf8_to_sjis;
using quorix::test::describe_difference;
using quorix::test::lines_of;
using quorix::test::read_file;
using quorix::test::write_file;
using quorix::test::case_names;
using quorix::test::replace_escapes;

namespace {

enum class Encoding { Classic, Utf8 };

// The expected bytes of a classic run as the --utf8 run writes them.
std::string as_written(const std::string& shift_jis, Encoding encoding) {
    return encoding == Encoding::Classic ? shift_jis : sjis_to_utf8(shift_jis);
}

void run_case(const std::string& name, Encoding encoding) {
    fs::path case_dir = quorix::test::case_folder(name);
    quorix::test::TempDir run_dir;
    fs::path dir = run_dir.path();

    quorix::test::CaseRun run = quorix::test::set_up_case(name, dir);
    std::vector<std::string>& args = run.args;
    if (encoding == Encoding::Utf8) {
        // Without arguments the run shows the help text; an argument would change that.
        if (args.empty()) GTEST_SKIP() << "a run without arguments";
        args.insert(args.begin(), "--utf8");
    }
    const std::vector<std::string>& env = run.env;

    quorix::test::RunResult result = quorix::test::run_program(dir, args, env);

    int expected_status = 0;
    if (fs::exists(case_dir / "status")) expected_status = std::stoi(read_file(case_dir / "status"));
    EXPECT_EQ(result.status, expected_status) << "console:\n" << result.console;

    fs::path console_file = case_dir / "console";
    if (const size_t colon = name.find(':'); colon != std::string::npos) {
        const fs::path way_console = case_dir / ("console." + name.substr(colon + 1));
        if (fs::exists(way_console)) console_file = way_console;
    }
    if (fs::exists(console_file)) {
        std::string expected = utf8_to_sjis(replace_escapes(read_file(console_file)));
        if (encoding == Encoding::Utf8) expected = quorix::platform::TerminalRenderer().render(expected);
        EXPECT_TRUE(expected == result.console) << "console: " << describe_difference(expected, result.console);
    }
    if (fs::exists(case_dir / "expected")) {
        for (const auto& entry : fs::recursive_directory_iterator(case_dir / "expected")) {
            if (entry.is_directory()) continue;
            fs::path rel = fs::relative(entry.path(), case_dir / "expected");
            fs::path produced = dir / rel;
            if (!fs::exists(produced)) {
                ADD_FAILURE() << rel << " was not written";
                continue;
            }
            std::string expected = as_written(utf8_to_sjis(read_file(entry.path())), encoding);
            std::string actual = read_file(produced);
            EXPECT_TRUE(expected == actual) << rel << ": " << describe_difference(expected, actual);
        }
    }
    if (fs::exists(case_dir / "absent")) {
        for (const std::string& name : lines_of(read_file(case_dir / "absent"))) {
            if (!name.empty()) {
                EXPECT_FALSE(fs::exists(dir / name)) << name << " should not exist";
            }
        }
    }
}

// The files a run left in its folder, by their paths in it.
std::set<std::string> files_left(const fs::path& dir) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files.insert(fs::relative(entry.path(), dir).string() + (entry.is_directory() ? "/" : ""));
    return files;
}

void run_in_english(const std::string& name) {
    quorix::test::TempDir classic_dir;
    quorix::test::TempDir english_dir;
    const quorix::test::CaseRun classic = quorix::test::set_up_case(name, classic_dir.path());
    quorix::test::CaseRun english = quorix::test::set_up_case(name, english_dir.path());
    if (english.args.empty()) GTEST_SKIP() << "a run without arguments";
    english.args.insert(english.args.begin(), "--lang=en");

    const quorix::test::RunResult classic_result =
        quorix::test::run_program(classic_dir.path(), classic.args, classic.env);
    const quorix::test::RunResult english_result =
        quorix::test::run_program(english_dir.path(), english.args, english.env);
    EXPECT_EQ(english_result.status, classic_result.status) << "console:\n" << english_result.console;
    EXPECT_EQ(files_left(english_dir.path()), files_left(classic_dir.path()));
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, ReportsMatch) { run_case(GetParam(), Encoding::Classic); }

TEST_P(EndToEnd, Utf8ReportsMatch) { run_case(GetParam(), Encoding::Utf8); }

TEST_P(EndToEnd, EnglishRunLeavesTheSameFiles) { run_in_english(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(case_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return quorix::test::case_test_name(info.param); });

}  // namespace
