// The macro table: lookup by whole name, and the
// warnings of a redefinition.
#include "common/name_hash.hpp"
#include "preprocessor/macro_table.hpp"
#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

using preprocessor::MacroEntry;
using preprocessor::MacroTable;

// Exact values are pinned here because the lookup tests below compare only names and bodies, and
// would not notice a changed hash.
TEST(NameHash, Examples) {
    EXPECT_EQ(name_hash("A"), 65);
    EXPECT_EQ(name_hash("AB"), 387);
    EXPECT_EQ(name_hash("defined"), 463);
    EXPECT_EQ(name_hash("__FILE__"), 156);
}

TEST(MacroTableLookup, WholeNamesLetterCaseAndGrowth) {
    RunOptions options;
    preprocessor::Diagnostics diag(options);
    MacroTable table(diag);
    const std::string first = "Ac", other = "Ca";
    // A count of -1 means no parameter list at all, unlike 0, which stands for an empty one.
    table.define_macro(first, "1", -1);
    table.define_macro(other, "2", -1);
    ASSERT_NE(table.find_macro(first), nullptr);
    ASSERT_NE(table.find_macro(other), nullptr);
    EXPECT_EQ(table.find_macro(first)->body, "1");
    EXPECT_EQ(table.find_macro(other)->body, "2");
    EXPECT_EQ(table.find_macro("ac"), nullptr);
    EXPECT_EQ(table.find_macro("A"), nullptr);
    // Clearing the flags hides the entry from find_enabled_macro only; find_macro does not look at
    // them.
    table.find_macro(first)->flags = 0;
    EXPECT_EQ(table.find_enabled_macro(first), nullptr);
    // Far more names than the index starts with, and bodies long and short.
    const std::string long_body(100000, 'x');
    table.define_macro("LONG", long_body, -1);
    for (int i = 0; i < 5000; ++i) table.define_macro("CONFIG_OPTION_NUMBER_" + std::to_string(i), std::to_string(i), -1);
    for (int i = 0; i < 5000; ++i) {
        // Each entry is looked up afresh, so the test relies on no entry address staying put while
        // the table grows.
        const MacroEntry* e = table.find_macro("CONFIG_OPTION_NUMBER_" + std::to_string(i));
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->body, std::to_string(i));
    }
    EXPECT_EQ(table.find_macro(other)->body, "2");
    EXPECT_EQ(table.find_macro("LONG")->body, long_body);
    // The loop stopped at 4999. The defined name ending in 500 is a prefix of this one and must
    // not match.
    EXPECT_EQ(table.find_macro("CONFIG_OPTION_NUMBER_5000"), nullptr);
    // Freeing empties the table but leaves it usable: the next definition is found again.
    table.free_macro_table();
    EXPECT_EQ(table.find_macro(other), nullptr);
    table.define_macro(other, "3", -1);
    EXPECT_EQ(table.find_macro(other)->body, "3");
}

using RedefinitionTest = PreprocessorTest;

TEST_F(RedefinitionTest, WarningsFollowTheBodies) {
    run("#define A 1\n"
        "#define A 1\n"
        "#define A(x) 1\n"
        "#define A 2\n"
        "#undef A\n"
        "#define A 3\n"
        "#define __LINE__ 5\n"
        "#define __LINE__ 5\n"
        "#define defined 1\n");
    EXPECT_EQ(messages(),
              "A.C 4: 警告: マクロ A が再定義されました\n"
              "A.C 7: 警告: マクロ __LINE__ が再定義されました\n"
              "A.C 9: 警告: defined をマクロとして定義しています\n");
}

}  // namespace
}  // namespace quorix::test
