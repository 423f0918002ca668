// What a source's macros are at each line of it: the last change before
// the line counts, an #undef of a name never defined is no change, and a
// replacement makes a declaration file-local when it holds `static`, itself
// or through an object-like macro in force.
#include "common/macro_facts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

using Kind = MacroFacts::Kind;

TEST(MacroFacts, EachNameIsWhatItsLastChangeBeforeTheLineMadeIt) {
    MacroFacts facts;
    EXPECT_TRUE(facts.empty());
    facts.undefine("NEVER", 1);
    EXPECT_TRUE(facts.empty());
    facts.define("F", 10, true, "x", false);
    facts.define("O", 10, false, "1", true);
    facts.undefine("F", 20);
    facts.define("F", 30, false, "static", false);
    facts.define("S", 40, false, "O F", false);  // F holds static at line 41
    // Many names, and one changed again and again: the tables grow.
    for (int i = 0; i < 500; ++i) facts.define("N" + std::to_string(i), 50 + i, i % 2 == 0, "", false);
    for (int i = 0; i < 20; ++i) facts.define("MANY", 100 + 10 * i, i % 2 == 1, "", false);
    struct Case {
        const char* name;
        int line;
        Kind kind;
    } cases[] = {
        {"F", 10, Kind::Undefined},  {"F", 11, Kind::FunctionLike}, {"F", 20, Kind::FunctionLike},
        {"F", 21, Kind::Undefined},  {"F", 31, Kind::ObjectLike},   {"O", 5, Kind::Undefined},
        {"O", 99, Kind::ObjectLike}, {"NEVER", 99, Kind::Undefined}, {"N0", 51, Kind::FunctionLike},
        {"N1", 51, Kind::Undefined}, {"N1", 52, Kind::ObjectLike},  {"N499", 600, Kind::ObjectLike},
        {"N500", 900, Kind::Undefined}, {"MANY", 100, Kind::Undefined}, {"MANY", 101, Kind::ObjectLike},
        {"MANY", 111, Kind::FunctionLike}, {"MANY", 285, Kind::ObjectLike}, {"MANY", 999, Kind::FunctionLike},
    };
    for (const Case& c : cases) EXPECT_EQ(facts.at(c.name, c.line).kind, c.kind) << c.name << " at " << c.line;
    EXPECT_TRUE(facts.is_function_like("F", 15));
    EXPECT_FALSE(facts.makes_static("F", 25));
    EXPECT_TRUE(facts.makes_static("F", 31));
    EXPECT_TRUE(facts.makes_static("S", 41)) << "through F";
    EXPECT_FALSE(facts.makes_static("O", 41));
    ASSERT_EQ(facts.main_definitions().size(), 1u);
    EXPECT_EQ(facts.main_definitions()[0].name, "O");
    EXPECT_EQ(facts.main_definitions()[0].line, 10);
    // Moved, the facts go along whole.
    MacroFacts moved = std::move(facts);
    EXPECT_EQ(moved.at("MANY", 111).kind, Kind::FunctionLike);
    EXPECT_EQ(moved.at("N250", 301).kind, Kind::FunctionLike);
}

}  // namespace
}  // namespace quorix
