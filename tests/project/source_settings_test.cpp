/*
 * Checks how compiler flags and the program's own options become SourceSettings. add_compile_flags
 * picks the include, macro and -nostdinc flags out of a compiler's argument list and returns an
 * error text that is empty on success. settings_for_source starts from the command-line options,
 * while add_command_line puts them behind what an entry already has. search_dirs then joins the
 * separate directory lists into one search order.
 */
#include "project/source_settings.hpp"

#include <gtest/gtest.h>

namespace quorix::project {
namespace {

// The kind is left at its default, which therefore has to equal what a -D flag stores.
MacroSetting define(const char* name, const char* value) { return {.name = name, .value = value}; }
MacroSetting undefine(const char* name) { return {.kind = MacroSetting::Kind::Undefine, .name = name}; }

TEST(CompileFlags, PickedFlagsJoinedAndSeparateTakenRelativeToTheDirectory) {
    struct Row {
        std::vector<std::string> arguments;  // after the compiler
        SourceSettings settings;
        std::string error;
    };
    // Directories are joined to "/b/src", normalized and ended with a slash: "../common" becomes
    // "/b/common/" and "." becomes "/b/src/". Names after -include stay as written, "./" included.
    // A macro without a value gets "1", and the -D and -U flags share one list because their order
    // matters.
    const std::vector<Row> rows = {
        {.arguments = {"-c", "-O2", "-Wall", "-o", "a.o", "a.c"}},
        {.arguments = {"-Iinc", "-I", "../common", "-I/usr/local/include/", "-I."},
         .settings = {.include_dirs = {"/b/src/inc/", "/b/common/", "/usr/local/include/", "/b/src/"}}},
        {.arguments = {"-iquote", "q", "-iquoteq2", "-isystem", "/s", "-isystems2", "-idirafter", "a", "-idiraftera2"},
         .settings = {.quote_dirs = {"/b/src/q/", "/b/src/q2/"},
                      .system_dirs = {"/s/", "/b/src/s2/"},
                      .after_dirs = {"/b/src/a/", "/b/src/a2/"}}},
        {.arguments = {"-include", "./include/linux/kconfig.h", "-include/abs/x.h", "-nostdinc"},
         .settings = {.forced_includes = {"./include/linux/kconfig.h", "/abs/x.h"}, .no_standard_dirs = true}},
        {.arguments = {"-DA", "-D", "B=2", "-UA", "-U", "C", "-DKBUILD_MODNAME=\"page_alloc\"", "-D__KERNEL__"},
         .settings = {.macros = {define("A", "1"), define("B", "2"), undefine("A"), undefine("C"),
                                 define("KBUILD_MODNAME", "\"page_alloc\""), define("__KERNEL__", "1")}}},
        // The values of other flags that take one are no flags of their own.
        {.arguments = {"-Xclang", "-include", "-Xclang", "x.h", "-MF", "-Ideps", "-imacros", "-DM", "-o", "-UX"}},
        // Near misses of the picked spellings are other flags.
        {.arguments = {"-isysroot", "/sys", "-imultilib", "m", "-nostdinc++", "-undef", "-Dx", "-d", "-i"},
         .settings = {.macros = {define("x", "1")}}},
        {.arguments = {"-I"}, .error = "-I の後に値がありません"},
        {.arguments = {"-c", "-include"}, .error = "-include の後に値がありません"},
        {.arguments = {"-D1X"}, .error = "-D1X はマクロの指定として誤りがあります"},
        {.arguments = {"-D", "F(a"}, .error = "-DF(a はマクロの指定として誤りがあります"},
        {.arguments = {"-UA=1"}, .error = "-UA=1 はマクロの指定として誤りがあります"},
    };
    for (const Row& row : rows) {
        // The argument list starts with the compiler, as in a real command; the rows hold only
        // what follows it.
        std::vector<std::string> arguments = {"gcc"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        SourceSettings settings;
        std::string error = add_compile_flags(settings, arguments, "/b/src");
        // A failure message then shows the first flag of the row, since the rows have no names.
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "");
        EXPECT_EQ(error, row.error);
        // For a refused command only the error text is compared; the settings it leaves behind are
        // not looked at.
        if (row.error.empty()) {
            // Forced includes are looked for in the compiler's folder first.
            SourceSettings expected = row.settings;
            expected.working_folder = "/b/src/";
            EXPECT_TRUE(settings == expected);
        }
    }
}

// The first argument is skipped even when it is spelled like an include flag, so only "-Ireal"
// adds a directory.
TEST(CompileFlags, TheCompilerItselfIsNoFlag) {
    SourceSettings settings;
    EXPECT_EQ(add_compile_flags(settings, {"-Iodd-compiler-name", "-Ireal"}, "/d"), "");
    EXPECT_EQ(settings.include_dirs, std::vector<std::string>{"/d/real/"});
}

// A folder option without a closing separator gets a backslash, where a compile flag's directory
// gets a slash: "inc" becomes "inc\", while "lib/" and "c:\h\" stay as they are. The folders are
// not made absolute either.
TEST(SourceSettings, CommandLineOptionsAndTheirPlaceAfterAnEntrysOwn) {
    ExtendedOptions options{.include_dirs = {"inc", "lib/", "c:\\h\\"},
                            .macros = {define("A", "1"), undefine("B")}};
    SourceSettings settings = settings_for_source("src\\a.c", options);
    EXPECT_EQ(settings.source, "src\\a.c");
    EXPECT_EQ(settings.include_dirs, (std::vector<std::string>{"inc\\", "lib/", "c:\\h\\"}));
    EXPECT_EQ(settings.macros, (std::vector<MacroSetting>{define("A", "1"), undefine("B")}));
    EXPECT_FALSE(settings.no_standard_dirs);

    SourceSettings entry;
    ASSERT_EQ(add_compile_flags(entry, {"cc", "-Iown", "-DB=2"}, "/p"), "");
    // The options go behind the entry's own flags: /p/own/ stays first among the include
    // directories, and the removal of B stands after the entry's B=2.
    add_command_line(entry, options);
    EXPECT_EQ(entry.include_dirs, (std::vector<std::string>{"/p/own/", "inc\\", "lib/", "c:\\h\\"}));
    EXPECT_EQ(entry.macros, (std::vector<MacroSetting>{define("B", "2"), define("A", "1"), undefine("B")}));
}

TEST(SourceSettings, SearchOrderByKind) {
    SourceSettings s{.quote_dirs = {"q\\"},
                     .include_dirs = {"i\\"},
                     .system_dirs = {"s\\"},
                     .after_dirs = {"a\\"}};
    const IncludePathList configured = {"/usr/include\\"};
    // The first argument decides whether the quote directories take part. The configured
    // directories stand between the system ones and those of -idirafter.
    EXPECT_EQ(s.search_dirs(true, configured), (std::vector<std::string>{"q\\", "i\\", "s\\", "/usr/include\\", "a\\"}));
    EXPECT_EQ(s.search_dirs(false, configured), (std::vector<std::string>{"i\\", "s\\", "/usr/include\\", "a\\"}));
    // This drops the configured directories alone; the system and after directories given for the
    // source remain.
    s.no_standard_dirs = true;
    EXPECT_EQ(s.search_dirs(false, configured), (std::vector<std::string>{"i\\", "s\\", "a\\"}));
    EXPECT_EQ(SourceSettings{}.search_dirs(true, configured), configured);
}

}  // namespace
}  // namespace quorix::project
