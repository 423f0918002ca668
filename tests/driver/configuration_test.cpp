#include "driver/configuration.hpp"

#include <gtest/gtest.h>

#include "common/messages.hpp"
#include "support/test_support.hpp"

namespace quorix::driver {
namespace {

struct ConfigFixture : ::testing::Test {
    test::TempDir dir{true};
    test::CaptureConsole console;
    RunContext ctx{console};

    std::string read(const std::string& cfg) {
        test::write_file("bin/QUORIX.CFG", cfg);
        return test::fatal_text_of([&] { read_configuration(ctx, "bin/quorix"); });
    }
};

TEST_F(ConfigFixture, SectionsHeadersAndComments) {
    EXPECT_EQ(read("ignored before any header\n"
                   "[WORK]\n"
                   "c:\\tmp\n"
                   "[Keywords]\n"
                   "int\n"
                   ";comment\n"
                   "\n"
                   "if \n"
                   " ;not a comment\n"
                   "[keywords] \n"
                   "still keywords\n"
                   "[ work]\n"
                   "int\n"
                   "[include]\n"
                   "/usr/include\n"
                   "inc\\\n"
                   "[work]\n"
                   "w\\\n"),
              "<no fatal error>");
    EXPECT_EQ(ctx.options.work_directory, "w\\");
    // Headers that match no section are no entries; their lines still
    // belong to the section before them.
    EXPECT_EQ(ctx.keywords.words(), (std::vector<std::string>{"int", "if ", " ;not a comment", "still keywords", "int"}));
    EXPECT_TRUE(ctx.keywords.contains("if "));
    EXPECT_FALSE(ctx.keywords.contains("if"));
    EXPECT_EQ(ctx.include_paths, (std::vector<std::string>{"/usr/include\\", "inc\\"}));
}

TEST_F(ConfigFixture, WorkDirectoryGetsItsSeparator) {
    read("[work]\nc:\\tmp\n");
    EXPECT_EQ(ctx.options.work_directory, "c:\\tmp\\");
}

TEST_F(ConfigFixture, TwoHundredKeywordsAndNoMore) {
    std::string cfg = "[keywords]\n";
    for (int i = 0; i < 200; ++i) cfg += "k" + std::to_string(i) + "\n";
    EXPECT_EQ(read(cfg), "<no fatal error>");
    EXPECT_EQ(ctx.keywords.count(), 200);
    EXPECT_EQ(read(cfg + "k200\n"), MessageTable[MSG_TOO_MANY_KEYWORDS]);
}

TEST_F(ConfigFixture, TenIncludeDirectoriesAreUsed) {
    std::string cfg = "[include]\n";
    for (int i = 0; i < 11; ++i) cfg += "d" + std::to_string(i) + "\n";
    read(cfg);
    ASSERT_EQ(ctx.include_paths.size(), 10u);
    EXPECT_EQ(ctx.include_paths.front(), "d0\\");
    EXPECT_EQ(ctx.include_paths.back(), "d9\\");
}

TEST_F(ConfigFixture, LongLinesArriveIn79BytePieces) {
    std::string keyword(100, 'k');
    std::string include(500, 'i');
    read("[keywords]\n" + keyword + "\n[include]\n" + include + "\n");
    EXPECT_EQ(ctx.keywords.words(), (std::vector<std::string>{std::string(79, 'k'), std::string(21, 'k')}));
    // 500 bytes: six pieces of 79 and one of 26, each a directory of its own.
    ASSERT_EQ(ctx.include_paths.size(), 7u);
    EXPECT_EQ(ctx.include_paths[0], std::string(79, 'i') + "\\");
    EXPECT_EQ(ctx.include_paths[6], std::string(26, 'i') + "\\");

    // A line of exactly 79 bytes: the line feed arrives as an empty piece.
    read("[keywords]\n" + std::string(79, 'x') + "\nnext\n");
    EXPECT_EQ(ctx.keywords.words(), (std::vector<std::string>{std::string(79, 'x'), "next"}));
}

// The host compiler's sections: [define] keeps each line whole, however
// long, in file order; the answer sections keep "NAME VALUE" lines and pass
// over lines of any other form.  They are sections of their own, so their
// lines never reach the section before them, and the classic sections
// after them keep their 79-byte pieces.
TEST_F(ConfigFixture, HostCompilerSectionsKeepWholeLines) {
    const std::string long_body = "(" + std::string(120, 'x') + ")";
    EXPECT_EQ(read("[include]\n"
                   "inc\n"
                   "[DEFINE]\n"
                   "__STDC__ 1\n"
                   "__INT64_C(c) c ## L\n"
                   "LONG " + long_body + "\n"
                   ";comment\n"
                   "\n"
                   "[has_attribute]\n"
                   "packed 1\n"
                   "gnu::packed 1\n"
                   "no value\n"
                   "novalue\n"
                   "big 99999999999999999999\n"
                   "[has_c_attribute]\n"
                   "nodiscard 202003\n"
                   "[has_builtin]\n"
                   "__builtin_expect 1\n"
                   "[keywords]\n" +
                   std::string(100, 'k') + "\n"),
              "<no fatal error>");
    EXPECT_EQ(ctx.include_paths, std::vector<std::string>{"inc\\"});
    EXPECT_EQ(ctx.host.predefined_macros,
              (std::vector<std::string>{"__STDC__ 1", "__INT64_C(c) c ## L", "LONG " + long_body}));
    EXPECT_EQ(ctx.host.attributes.size(), 3u);
    EXPECT_EQ(ctx.host.attributes.answer("packed"), 1);
    EXPECT_EQ(ctx.host.attributes.answer("gnu::packed"), 1);
    EXPECT_EQ(ctx.host.attributes.answer("big"), INT64_MAX);
    EXPECT_EQ(ctx.host.attributes.answer("aligned"), 0) << "a name not listed";
    EXPECT_EQ(ctx.host.c_attributes.answer("nodiscard"), 202003);
    EXPECT_EQ(ctx.host.builtins.answer("__builtin_expect"), 1);
    EXPECT_EQ(ctx.keywords.words(), (std::vector<std::string>{std::string(79, 'k'), std::string(21, 'k')}));

    // A configuration without them (or read again) has none.
    read("[keywords]\nint\n");
    EXPECT_TRUE(ctx.host.predefined_macros.empty());
    EXPECT_EQ(ctx.host.builtins.size(), 0u);
}

TEST_F(ConfigFixture, LineBeginningWithNulIsEmpty) {
    using namespace std::string_literals;
    EXPECT_EQ(read("[work]\n\0\n[keywords]\n\0int\nif\n[include]\n\0inc\n"s), "<no fatal error>");
    EXPECT_EQ(ctx.options.work_directory, "");
    EXPECT_EQ(ctx.keywords.words(), std::vector<std::string>{"if"});
    EXPECT_TRUE(ctx.include_paths.empty());
    // Only the first byte decides: a NUL later in the line is kept.
    read("[keywords]\nif\0x\n"s);
    EXPECT_EQ(ctx.keywords.words(), std::vector<std::string>{"if\0x"s});

    test::write_file("list", "\0main\nf\n"s);
    read_function_list(ctx, "list");
    EXPECT_EQ(ctx.function_list, std::vector<std::string>{"f"});
}

TEST_F(ConfigFixture, MissingFileAndProgramWithoutDirectory) {
    EXPECT_EQ(test::fatal_text_of([&] { read_configuration(ctx, "nowhere/quorix"); }), MessageTable[MSG_CONFIG_OPEN]);
    // Without a directory part the executable's own directory is used (the
    // test program's, which holds no QUORIX.CFG).
    EXPECT_EQ(test::fatal_text_of([&] { read_configuration(ctx, "quorix"); }), MessageTable[MSG_CONFIG_OPEN]);
    test::write_file("bin2/quorix.cfg", "[keywords]\nint\n");
    EXPECT_EQ(test::fatal_text_of([&] { read_configuration(ctx, "bin2\\quorix"); }), "<no fatal error>")
        << "found without regard to case, through a backslash path";
    EXPECT_TRUE(ctx.keywords.contains("int"));
}

TEST_F(ConfigFixture, ConfigOptionNamesTheFileInsteadOfTheProgramsOwn) {
    test::write_file("bin/QUORIX.CFG", "[keywords]\nbeside\n");
    test::write_file("proj/my.cfg", "[work]\nw\n[keywords]\nown\n[include]\ninc\n");
    EXPECT_EQ(test::fatal_text_of([&] { read_configuration(ctx, "bin/quorix", "proj/my.cfg"); }), "<no fatal error>");
    EXPECT_EQ(ctx.keywords.words(), std::vector<std::string>{"own"});
    EXPECT_EQ(ctx.options.work_directory, "w\\");
    EXPECT_EQ(ctx.include_paths, std::vector<std::string>{"inc\\"});
    // Found without regard to case, like every file the program reads; a
    // missing one is the configuration's own message.
    EXPECT_EQ(test::fatal_text_of([&] { read_configuration(ctx, "bin/quorix", "PROJ\\MY.CFG"); }), "<no fatal error>");
    EXPECT_EQ(test::fatal_text_of([&] { read_configuration(ctx, "bin/quorix", "proj/none.cfg"); }),
              MessageTable[MSG_CONFIG_OPEN]);
}

TEST_F(ConfigFixture, FunctionListNamesCommentsAndLimits) {
    std::string list = ";comment\n\n";
    for (int i = 0; i < 40; ++i) list += "f" + std::to_string(i) + "\n";
    test::write_file("list", list);
    read_function_list(ctx, "list");
    EXPECT_TRUE(ctx.options.mode(MODE_FUNCTION_LIST));
    ASSERT_EQ(ctx.function_list.size(), 30u);
    EXPECT_EQ(ctx.function_list.front(), "f0");
    EXPECT_EQ(ctx.function_list.back(), "f29");

    test::write_file("long", std::string(40, 'n') + "\n" + std::string(30, 'm') + "\n name \n");
    read_function_list(ctx, "long");
    // Kept as listed; a classic run holds long names cut, --modern whole.
    EXPECT_EQ(ctx.function_list, (std::vector<std::string>{std::string(40, 'n'), std::string(30, 'm'), " name "}));
    EXPECT_EQ(ctx.listed_name(ctx.function_list[0]), std::string(30, 'n') + "#");
    ctx.extended.modern = true;
    EXPECT_EQ(ctx.listed_name(ctx.function_list[0]), std::string(40, 'n'));
    ctx.extended.modern = false;

    test::write_file("empty", ";only comments\n\n");
    RunContext fresh(console);
    read_function_list(fresh, "empty");
    EXPECT_TRUE(fresh.options.mode(MODE_FUNCTION_LIST));
    EXPECT_TRUE(fresh.function_list.empty());
}

}  // namespace
}  // namespace quorix::driver
