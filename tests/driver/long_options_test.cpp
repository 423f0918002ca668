/*
 * Checks the look ahead over the arguments, the help and version texts, and a run that only prints
 * one of them. scan_options_ahead picks out the information request and the configuration path
 * before the real walk of the arguments, so it must stop where that walk would stop. The help is
 * checked against the table of long options, and run_quorix is then called with a captured console
 * to show that such a request ends the run early.
 */
#include "driver/long_options.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "common/messages.hpp"
#include "driver/options.hpp"
#include "driver/run_driver.hpp"
#include "driver/usage.hpp"
#include "platform/input_folders.hpp"
#include "support/test_support.hpp"

namespace quorix::driver {
namespace {

std::string shown(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += a + " ";
    return text;
}

// The first information request wins and ends the search: with "--config=x.cfg --help
// --config=y.cfg" the path stays x.cfg. In "--config --help" the second word is the value of the
// first, so no help is requested.
TEST(LongOptions, LookAheadFollowsTheRuleOfTheWalk) {
    struct Row {
        std::vector<std::string> args;
        InfoRequest request = InfoRequest::None;
        std::string config_path;
    };
    const std::vector<Row> rows = {
        {.args = {}},
        {.args = {"-n", "a.c"}},
        {.args = {"--help"}, .request = InfoRequest::Help},
        {.args = {"-dun", "--version", "--help"}, .request = InfoRequest::Version},
        {.args = {"--config=x.cfg"}, .config_path = "x.cfg"},
        {.args = {"--config=x.cfg", "--help", "--config=y.cfg"}, .request = InfoRequest::Help, .config_path = "x.cfg"},
        {.args = {"--config", "--help"}, .config_path = "--help"},
        // A file argument that matches nothing leaves the options open ...
        {.args = {"nothere.c", "--help"}, .request = InfoRequest::Help},
        {.args = {"b.c", "--config=x.cfg"}, .config_path = "x.cfg"},
        // ... one that matches closes them, with the -i folder given so far.
        {.args = {"a.c", "--help"}},
        {.args = {"-isub", "b.c", "--help"}},
        {.args = {"-isub", "a.c", "--help"}, .request = InfoRequest::Help},
        // An argument the walk refuses ends the look ahead: the walk ends
        // there too, after the configuration has been read.
        {.args = {"-D", "--help"}},
        {.args = {"--bogus", "--help"}},
        {.args = {"--define=1X", "--version"}},
        {.args = {"--help=1", "--version"}},
        {.args = {"--config=x.cfg", "-q", "--config=y.cfg"}, .config_path = "x.cfg"},
        // The function list is not read ahead, so a missing one stops nothing.
        {.args = {"-fnothere", "--help"}, .request = InfoRequest::Help},
    };

    test::TempDir dir(true);
    test::write_file("a.c", "int x;\n");
    // a.c lies only at the top and b.c only in sub, so whether a name matches depends on the -i
    // folder given before it.
    test::write_file("sub/b.c", "int y;\n");
    platform::InputFolders folders;
    // The context passed in holds the options read so far: after "-isub" the input path is "sub\",
    // and "b.c" is looked for there.
    const FileArgumentMatches matches = [&folders](const RunContext& ctx, const std::string& argument) {
        return !folders.find_matching_files(ctx.options.input_path + argument).empty();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.args));
        std::vector<std::string> args = {"quorix"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        ExtendedOptions ahead;
        // Refused arguments must not be fatal here; the error is left to the real walk.
        EXPECT_EQ(test::fatal_text_of([&] { ahead = scan_options_ahead(args, matches); }), "<no fatal error>");
        EXPECT_EQ(ahead.info_request, row.request);
        EXPECT_EQ(ahead.config_path, row.config_path);
    }
}

TEST(LongOptions, HelpListsEveryOptionInLinesThatFitTheScreen) {
    const std::string help = usage_text();
    for (const LongOption& option : long_options()) {
        // The '=' or blank after the name keeps a short name from being found as the beginning of
        // a longer one.
        std::string column = "  --" + std::string(option.name) + (option.takes_value() ? "=" : " ");
        EXPECT_NE(help.find(column + std::string(option.value_name)), std::string::npos) << option.name;
        EXPECT_FALSE(option.help.empty()) << option.name;
    }
    // The letters without a trailing blank can have their value written directly behind them, as
    // in "-t5". The line feed and two blanks in front tie each letter to the start of a help line.
    for (const char* letters : {"-c ", "-C ", "-d ", "-E ", "-f", "-h ", "-i", "-I ", "-m ", "-n ", "-o", "-O",
                                "-s ", "-t", "-u ", "-x ", "-X "})
        EXPECT_NE(help.find(std::string("\n  ") + letters), std::string::npos) << letters;
    size_t start = 0;
    while (start < help.size()) {
        size_t end = help.find('\n', start);
        // This must be an ASSERT: with no line feed left, end + 1 would wrap to 0 and the loop
        // would start over forever.
        ASSERT_NE(end, std::string::npos) << "the help ends with a line feed";
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
        start = end + 1;
    }
    // The help holds no terminal escape sequences, unlike the banner.
    EXPECT_EQ(help.find('\x1b'), std::string::npos);
    EXPECT_EQ(version_text(), "QUORIX 1.0 (multi-function C source code analyzar) by the QUORIX developers\n");
}

TEST(LongOptions, HelpAndVersionEndTheRunWithoutBannerOrConfiguration) {
    test::TempDir dir(true);  // no QUORIX.CFG anywhere near the program path
    for (auto [argument, text] : {std::pair{"--help", usage_text()}, std::pair{"--version", version_text()}}) {
        test::CaptureConsole console;
        // Starting at -1 makes sure that the 0 checked below was returned by run_quorix.
        int status = -1;
        EXPECT_EQ(test::fatal_text_of([&] { status = run_quorix(console, {"nowhere/quorix", "-n", argument}); }),
                  "<no fatal error>");
        EXPECT_EQ(status, 0);
        // The whole output is compared, so a banner or any other message around the text fails the
        // test.
        EXPECT_EQ(console.text, text);
    }
}

}  // namespace
}  // namespace quorix::driver
