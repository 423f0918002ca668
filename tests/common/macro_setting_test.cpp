/*
 * Checks how the texts of macro definitions and undefinitions are parsed into a MacroSetting, and
 * how directive_text() writes that setting back as the part of a directive after its keyword.
 * Malformed texts must give no setting at all.
 */
#include "common/macro_setting.hpp"

#include <gtest/gtest.h>

namespace quorix {
namespace {

// A name without '=' gets the value 1, while "NAME=" has an empty value and leaves no trailing
// blank. Blanks around parameters go but those in the value stay, so "F( a , b )=a+b" becomes
// "F(a,b) a+b". Line ends are refused, as they would let one setting spill into a second
// directive.
TEST(MacroSetting, DefineTextsAndTheDirectivesTheyStandFor) {
    struct Row {
        const char* text;
        const char* directive;  // null: malformed
    } rows[] = {
        {"NAME", "NAME 1"},
        {"NAME=", "NAME"},
        {"NAME=0", "NAME 0"},
        {"_x9=a = b", "_x9 a = b"},
        {"KBUILD_MODNAME=\"page_alloc\"", "KBUILD_MODNAME \"page_alloc\""},
        {"F()=1", "F() 1"},
        {"F(a)", "F(a) 1"},
        {"F( a , b )=a+b", "F(a,b) a+b"},
        {"LOG(fmt, ...)=printf(fmt, __VA_ARGS__)", "LOG(fmt,...) printf(fmt, __VA_ARGS__)"},
        {"LOG(args...)=f(args)", "LOG(args...) f(args)"},
        {"F(...)", "F(...) 1"},
        {"", nullptr},
        {"=1", nullptr},
        {"1X", nullptr},
        {"A-B", nullptr},
        {"A B", nullptr},
        {" A", nullptr},
        {"F (a)=1", nullptr},
        {"F(", nullptr},
        {"F(a", nullptr},
        {"F(a,)", nullptr},
        {"F(,a)", nullptr},
        {"F(1)", nullptr},
        {"F(a,a)", nullptr},
        {"F(...,a)", nullptr},
        {"F(a)x", nullptr},
        {"A=1\n#define B", nullptr},
        {"A=1\r", nullptr},
    };
    for (const Row& row : rows) {
        auto setting = parse_define(row.text);
        if (row.directive == nullptr) {
            EXPECT_FALSE(setting) << row.text;
            continue;
        }
        // ASSERT ends the test here because the next lines dereference the setting.
        ASSERT_TRUE(setting) << row.text;
        EXPECT_EQ(setting->kind, MacroSetting::Kind::Define);
        EXPECT_EQ(setting->directive_text(), row.directive) << row.text;
    }
}

TEST(MacroSetting, FunctionLikeKeepsItsParameters) {
    auto setting = parse_define("F( a ,b...)=x");
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->name, "F");
    EXPECT_TRUE(setting->function_like);
    // A named variadic parameter keeps its dots as part of the name.
    EXPECT_EQ(setting->parameters, (std::vector<std::string>{"a", "b..."}));
    EXPECT_EQ(setting->value, "x");
    // The '=' comes before the parenthesis, so "(a)" is the value and not a parameter list.
    EXPECT_FALSE(parse_define("F=(a)")->function_like);
}

TEST(MacroSetting, UndefineIsOneIdentifier) {
    auto setting = parse_undefine("NDEBUG");
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->kind, MacroSetting::Kind::Undefine);
    EXPECT_EQ(setting->directive_text(), "NDEBUG");
    // Nothing is trimmed: a trailing blank or line feed makes the name malformed.
    for (const char* bad : {"", "A=1", "F(x)", "1A", "A ", "A\n"}) EXPECT_FALSE(parse_undefine(bad)) << bad;
}

}  // namespace
}  // namespace quorix
