#include "driver/options.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "common/messages.hpp"
#include "driver/run_driver.hpp"
#include "support/test_support.hpp"

namespace quorix::driver {
namespace {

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
        std::string shown;
        for (const std::string& a : row.args) shown += a.substr(0, 20) + " ";
        SCOPED_TRACE(shown);
        test::CaptureConsole console;
        RunContext ctx(console);
        RunState run(ctx);
        set_defaults(run);
        std::vector<std::string> args = {"quorix"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        std::string fatal = test::fatal_text_of([&] { walk_arguments(run, args); });
        if (row.fatal) {
            EXPECT_EQ(fatal, *row.fatal);
            continue;
        }
        EXPECT_EQ(fatal, "<no fatal error>");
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
