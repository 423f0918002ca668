#include "driver/options.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "common/messages.hpp"
#include "driver/long_options.hpp"
#include "driver/run_driver.hpp"
#include "support/test_support.hpp"

namespace quorix::driver {
namespace {

// Walks args (those after the program name) on a fresh run whose results
// stay in ctx, and checks that it ends with the fatal text expected (none:
// it goes through).  True when it went through, so that the row's results
// are to be checked.
bool walk_as_expected(RunContext& ctx, const std::vector<std::string>& args, const std::optional<std::string>& fatal) {
    RunState run(ctx);
    set_defaults(run);
    std::vector<std::string> all = {"quorix"};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(test::fatal_text_of([&] { walk_arguments(run, all); }), fatal.value_or("<no fatal error>"));
    return !fatal;
}

std::string shown(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += a.substr(0, 20) + " ";
    return text;
}

MacroSetting define(const char* name, const char* value) { return {.name = name, .value = value}; }
MacroSetting undefine(const char* name) { return {.kind = MacroSetting::Kind::Undefine, .name = name}; }

// One row: the arguments after the program name and what RunOptions holds
// after the walk, or the fatal text the walk ends with.
struct OptionRow {
    std::vector<std::string> args;
    std::uint8_t output_flags = 0;
    std::uint8_t mode_flags = 0;
    int tree_depth = 99;
    std::string input_path;
    std::string output_path;
    std::string combined_name = "QUORIX";
    std::vector<std::string> functions;
    std::optional<std::string> fatal;
};

TEST(OptionTable, EachArgumentChangesRunOptionsAsSpecifiedForIt) {
    const std::string option_error = MessageTable[MSG_OPTION_ERROR];
    const std::vector<OptionRow> rows = {
        {.args = {"-"}},
        {.args = {"-dun"}, .output_flags = OUT_DEFINITIONS | OUT_CALL_SITES | OUT_NESTING},
        {.args = {"-t"}, .output_flags = OUT_CALL_TREE},
        {.args = {"-t0"}, .output_flags = OUT_CALL_TREE},
        {.args = {"-t5"}, .output_flags = OUT_CALL_TREE, .tree_depth = 5},
        {.args = {"-t150"}, .output_flags = OUT_CALL_TREE, .tree_depth = 99},
        {.args = {"-t123456"}, .output_flags = OUT_CALL_TREE, .tree_depth = 99},
        {.args = {"-t5d"}, .fatal = option_error},
        {.args = {"-tn"}, .fatal = option_error},
        {.args = {"-nt3"}, .output_flags = OUT_NESTING | OUT_CALL_TREE, .tree_depth = 3},
        {.args = {"-t5", "-t0"}, .output_flags = OUT_CALL_TREE, .tree_depth = 5},
        {.args = {"-cCEhs"},
         .mode_flags = MODE_COMMENTS | MODE_NO_NESTED_COMMENTS | MODE_ERROR_REPORT | MODE_RIGHT_ALIGN |
                       MODE_WHOLE_STRUCT_NAMES},
        {.args = {"-ImxX"}, .output_flags = OUT_INCLUDE_TREE | OUT_CONDITIONALS | OUT_XREF | OUT_FUNCTION_XREF},
        {.args = {"-D"}, .fatal = option_error},
        {.args = {"-n1"}, .fatal = option_error},
        {.args = {"-ic:\\src"}, .input_path = "c:\\src\\"},
        {.args = {"-ic:\\src\\"}, .input_path = "c:\\src\\"},
        {.args = {"-isrc", "-i"}, .input_path = ""},
        {.args = {"-oout"}, .output_path = "out\\"},
        {.args = {"-o" + std::string(300, 'p')}, .output_path = std::string(300, 'p') + "\\"},
        {.args = {"-O"}, .combined_name = ""},
        {.args = {"-Oall"}, .combined_name = "all"},
        {.args = {"-Oall", "-oout"}, .output_path = "out\\", .combined_name = "all"},
        {.args = {"-flist1", "-flist2"}, .mode_flags = MODE_FUNCTION_LIST, .functions = {"one"}},
        {.args = {"-isub", "-flist2"}, .mode_flags = MODE_FUNCTION_LIST, .input_path = "sub\\", .functions = {"sub"}},
        {.args = {"-flist2", "-isub"}, .mode_flags = MODE_FUNCTION_LIST, .input_path = "sub\\", .functions = {"two"}},
        {.args = {"-fnothere"}, .fatal = MessageTable[MSG_FUNCTION_LIST_OPEN]},
        // The first file argument makes empty outputs full and puts the
        // output path in front of the combined name, once.
        {.args = {"-oout", "nothere.c", "other.c"}, .output_flags = 0xFF, .output_path = "out\\",
         .combined_name = "out\\QUORIX"},
        {.args = {"nothere.c", "-n"}, .output_flags = 0xFF},
        {.args = {"-n", "nothere.c", "-d"}, .output_flags = OUT_NESTING | OUT_DEFINITIONS},
        // After a file has matched, "-n" and "-D" are file names that match nothing.
        {.args = {"-m", "a.c", "-n", "-D"}, .output_flags = OUT_CONDITIONALS},
    };

    test::TempDir dir(true);
    test::write_file("a.c", "int x;\n");
    test::write_file("list1", "one\n");
    test::write_file("list2", "two\n");
    test::write_file("sub/list2", "sub\n");

    for (const OptionRow& row : rows) {
        SCOPED_TRACE(shown(row.args));
        test::CaptureConsole console;
        RunContext ctx(console);
        if (!walk_as_expected(ctx, row.args, row.fatal)) continue;
        const RunOptions& o = ctx.options;
        EXPECT_EQ(o.output_flags, row.output_flags);
        EXPECT_EQ(o.mode_flags, row.mode_flags);
        EXPECT_EQ(o.tree_depth, row.tree_depth);
        EXPECT_EQ(o.input_path, row.input_path);
        EXPECT_EQ(o.output_path, row.output_path);
        EXPECT_EQ(o.combined_name, row.combined_name);
        EXPECT_EQ(ctx.function_list, row.functions);
    }
}

// One row: the arguments after the program name and the settings after the
// walk, or the fatal text the walk ends with.
struct LongRow {
    std::vector<std::string> args;
    ExtendedOptions settings;
    std::uint8_t output_flags = 0;
    std::optional<std::string> fatal;
};

TEST(LongOptions, EachArgumentChangesTheSettingsAsItsRowSays) {
    const std::string option_error = MessageTable[MSG_OPTION_ERROR];
    auto named = [&](const char* text) { return option_error + "：" + text; };
    const std::vector<LongRow> rows = {
        {.args = {"--recursive"}, .settings = {.recursive = true}},
        {.args = {"--config=my.cfg"}, .settings = {.config_path = "my.cfg"}},
        {.args = {"--config", "my.cfg"}, .settings = {.config_path = "my.cfg"}},
        {.args = {"--config=a=b"}, .settings = {.config_path = "a=b"}},
        {.args = {"--config=a", "--config=b"}, .settings = {.config_path = "b"}},
        {.args = {"--files-from=-"}, .settings = {.files_from = "-"}},
        // A compilation database is read as its compiler reads it.
        {.args = {"--compile-commands", "build/compile_commands.json"},
         .settings = {.compile_commands = "build/compile_commands.json", .modern = true, .keep_going = true}},
        {.args = {"--include-dir=a", "--include-dir", "b", "--include-dir=a"},
         .settings = {.include_dirs = {"a", "b", "a"}}},
        // A required value is the next argument whatever it begins with.
        {.args = {"--include-dir", "-n"}, .settings = {.include_dirs = {"-n"}}},
        {.args = {"--define=A", "--undefine=B", "--define=C=", "--define", "D=2", "--undefine", "A"},
         .settings = {.macros = {define("A", "1"), undefine("B"), define("C", ""), define("D", "2"), undefine("A")}}},
        {.args = {"--jobs=1"}, .settings = {.jobs = 1}},
        {.args = {"--jobs", "8", "--jobs=012"}, .settings = {.jobs = 12}},
        {.args = {"--jobs=256"}, .settings = {.jobs = 256}},
        {.args = {"--help"}, .settings = {.info_request = InfoRequest::Help}},
        {.args = {"--version", "--help"}, .settings = {.info_request = InfoRequest::Version}},
        // Long options and letters mix; the letters keep RunOptions.
        {.args = {"-n", "--recursive", "-d"}, .settings = {.recursive = true},
         .output_flags = OUT_NESTING | OUT_DEFINITIONS},
        // Once a file has matched, a long option is a file name too.
        {.args = {"--define=A", "a.c", "--define=B", "--bogus"}, .settings = {.macros = {define("A", "1")}},
         .output_flags = 0xFF},
        {.args = {"nothere.c", "--recursive"}, .settings = {.recursive = true}, .output_flags = 0xFF},
        // Unknown names, a missing value and a value given to a flag: the
        // classic option error.
        {.args = {"--bogus"}, .fatal = option_error},
        {.args = {"--"}, .fatal = option_error},
        {.args = {"--Recursive"}, .fatal = option_error},
        {.args = {"--recurs"}, .fatal = option_error},
        {.args = {"--recursive=yes"}, .fatal = option_error},
        {.args = {"--help="}, .fatal = option_error},
        {.args = {"--config"}, .fatal = option_error},
        {.args = {"-n", "--include-dir"}, .fatal = option_error},
        // A value its option refuses: the option error naming it.
        {.args = {"--config="}, .fatal = named("--config=")},
        {.args = {"--include-dir="}, .fatal = named("--include-dir=")},
        {.args = {"--files-from", ""}, .fatal = named("--files-from=")},
        {.args = {"--define=1X"}, .fatal = named("--define=1X")},
        {.args = {"--define", "=1"}, .fatal = named("--define==1")},
        {.args = {"--define="}, .fatal = named("--define=")},
        {.args = {"--define=F(a"}, .fatal = named("--define=F(a")},
        {.args = {"--define=F(a,a)=1"}, .fatal = named("--define=F(a,a)=1")},
        {.args = {"--undefine=A=1"}, .fatal = named("--undefine=A=1")},
        {.args = {"--undefine="}, .fatal = named("--undefine=")},
        {.args = {"--jobs=0"}, .fatal = named("--jobs=0")},
        {.args = {"--jobs=257"}, .fatal = named("--jobs=257")},
        {.args = {"--jobs=99999999999"}, .fatal = named("--jobs=99999999999")},
        {.args = {"--jobs=-1"}, .fatal = named("--jobs=-1")},
        {.args = {"--jobs=2x"}, .fatal = named("--jobs=2x")},
        {.args = {"--jobs="}, .fatal = named("--jobs=")},
        {.args = {"--jobs"}, .fatal = option_error},
    };

    test::TempDir dir(true);
    test::write_file("a.c", "int x;\n");
    for (const LongRow& row : rows) {
        SCOPED_TRACE(shown(row.args));
        test::CaptureConsole console;
        RunContext ctx(console);
        if (!walk_as_expected(ctx, row.args, row.fatal)) continue;
        EXPECT_TRUE(ctx.extended == row.settings);
        EXPECT_EQ(ctx.options.output_flags, row.output_flags);
    }
}

// Every row of the long-option table, with the faults of its form: an
// option that takes a value is the option error without one, and names
// itself when the value is empty; a flag given a value is the option error.
TEST(LongOptions, EveryOptionRefusesAMissingEmptyOrUnwantedValue) {
    const std::string option_error = MessageTable[MSG_OPTION_ERROR];
    test::TempDir dir(true);
    for (const LongOption& option : long_options()) {
        const std::string name = "--" + std::string(option.name);
        std::vector<std::pair<std::vector<std::string>, std::string>> faults;
        if (option.takes_value()) {
            faults.push_back({{name}, option_error});
            faults.push_back({{"-n", name}, option_error});
            faults.push_back({{name + "="}, option_error + "：" + name + "="});
        } else {
            faults.push_back({{name + "=1"}, option_error});
            faults.push_back({{name + "="}, option_error});
        }
        for (const auto& [args, fatal] : faults) {
            SCOPED_TRACE(shown(args));
            test::CaptureConsole console;
            RunContext ctx(console);
            walk_as_expected(ctx, args, fatal);
        }
    }
}

TEST(Banner, HelpOnlyWithoutArguments) {
    const std::string banner =
        "\x1b[>5h\x1b[2J\x1b[7m【QUORIX：multi-function C source code analyzar】\x1b[36;7mVer 1.0   by the QUORIX "
        "developers \x1b[0m\n";
    test::CaptureConsole with_args;
    EXPECT_TRUE(print_banner(with_args, 2));
    EXPECT_EQ(with_args.text, banner);

    test::CaptureConsole alone;
    EXPECT_FALSE(print_banner(alone, 1));
    std::string help;
    for (int i = 37; i <= 52; ++i) help += std::string(MessageTable[i]) + "\n";
    EXPECT_EQ(alone.text, banner + help + "\x1b[>5l");
}

TEST(OutputBase, ExtensionRemovedFromTheFoundNameOnly) {
    struct Case {
        const char* output_path;
        const char* name;
        const char* base;
    } cases[] = {
        {"", "MAIN.C", "MAIN"},      {"", "MAKEFILE", "MAKEFILE"}, {"out.d\\", "MAKEFILE", "out.d\\MAKEFILE"},
        {"", "a.b.c", "a.b"},        {"", ".profile", ".profile"}, {"out\\", "x.", "out\\x"},
    };
    for (const Case& c : cases) EXPECT_EQ(make_output_base(c.output_path, c.name), c.base) << c.name;
}

}  // namespace
}  // namespace quorix::driver
