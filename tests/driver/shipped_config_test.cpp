// The QUORIX.CFG that the build writes beside the program, read as a run
// reads it: its [keywords] must be exactly the reserved words of C89 to C11
// and the GNU keywords of the host compiler, so that no reserved word is
// ever taken for the name of a function.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "driver/configuration.hpp"
#include "support/test_support.hpp"

namespace quorix::driver {
namespace {

std::vector<std::string> sorted(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return words;
}

TEST(ShippedConfiguration, KeywordsAreTheReservedWordsOfCAndTheGnuKeywords) {
    const std::vector<std::string> c89 = {
        "auto",   "break",  "case",    "char",   "const",    "continue", "default",  "do",
        "double", "else",   "enum",    "extern", "float",    "for",      "goto",     "if",
        "int",    "long",   "register", "return", "short",   "signed",   "sizeof",   "static",
        "struct", "switch", "typedef", "union",  "unsigned", "void",     "volatile", "while"};
    const std::vector<std::string> c99 = {"inline", "restrict", "_Bool", "_Complex", "_Imaginary"};
    const std::vector<std::string> c11 = {"_Alignas",  "_Alignof",       "_Atomic",      "_Generic",
                                          "_Noreturn", "_Static_assert", "_Thread_local"};
    const std::vector<std::string> gnu = {"__attribute__", "__attribute", "__asm__",    "__asm",
                                          "asm",           "__extension__", "__inline", "__inline__",
                                          "__restrict",    "__restrict__",  "__typeof__", "typeof",
                                          "__volatile__",  "__const",       "__signed__", "__declspec"};
    std::vector<std::string> expected;
    for (const auto* group : {&c89, &c99, &c11, &gnu}) expected.insert(expected.end(), group->begin(), group->end());
    ASSERT_EQ(c89.size() + c99.size() + c11.size(), 44u);

    test::CaptureConsole console;
    RunContext ctx{console};
    ASSERT_EQ(test::fatal_text_of([&] { read_configuration(ctx, QUORIX_BUILT_CONFIG_DIR "/quorix"); }),
              "<no fatal error>");
    // Compared as sorted lists, so that a word listed twice shows up too.
    const std::vector<std::string> listed = sorted(ctx.keywords.words());
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> missing, extra;
    std::set_difference(expected.begin(), expected.end(), listed.begin(), listed.end(), std::back_inserter(missing));
    std::set_difference(listed.begin(), listed.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_EQ(missing, std::vector<std::string>{}) << "words missing from [keywords]";
    EXPECT_EQ(extra, std::vector<std::string>{}) << "words in [keywords] that are not reserved (or listed twice)";
}

// The build asks the host C compiler: its predefined macros and its
// answers to __has_attribute and __has_builtin reach the configuration.
TEST(ShippedConfiguration, HostCompilerSectionsHoldWhatTheCompilerTold) {
    test::CaptureConsole console;
    RunContext ctx{console};
    ASSERT_EQ(test::fatal_text_of([&] { read_configuration(ctx, QUORIX_BUILT_CONFIG_DIR "/quorix"); }),
              "<no fatal error>");
    const auto& defines = ctx.host.predefined_macros;
    EXPECT_NE(std::find(defines.begin(), defines.end(), "__STDC__ 1"), defines.end());
    EXPECT_TRUE(std::is_sorted(defines.begin(), defines.end()));
    EXPECT_EQ(ctx.host.attributes.answer("packed"), 1);
    EXPECT_EQ(ctx.host.attributes.answer("gnu::packed"), 1);
    EXPECT_EQ(ctx.host.attributes.answer("no_such_attribute_at_all"), 0);
    EXPECT_EQ(ctx.host.builtins.answer("__builtin_expect"), 1);
    EXPECT_GT(ctx.host.c_attributes.answer("deprecated"), 1) << "a standard attribute answers with its date";
}

}  // namespace
}  // namespace quorix::driver
