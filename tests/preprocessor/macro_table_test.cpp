// The macro table: the shared name hash, lookup in the chains, and the
// warnings of a redefinition.
#include "common/name_hash.hpp"
#include "preprocessor/macro_table.hpp"
#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

using preprocessor::MacroTable;

TEST(NameHash, Examples) {
    EXPECT_EQ(name_hash("A"), 65);
    EXPECT_EQ(name_hash("AB"), 387);
    EXPECT_EQ(name_hash("defined"), 463);
    EXPECT_EQ(name_hash("__FILE__"), 156);
}

TEST(MacroTableLookup, SameBucketAndLetterCase) {
    RunOptions options;
    preprocessor::Diagnostics diag(options);
    MacroTable table(diag);
    // Two names of one chain.
    const std::string first = "Ac", other = "Ca";
    ASSERT_EQ(name_hash(first), name_hash(other));
    table.define_macro(first, "1", -1);
    table.define_macro(other, "2", -1);
    ASSERT_NE(table.find_macro(first), nullptr);
    ASSERT_NE(table.find_macro(other), nullptr);
    EXPECT_EQ(table.find_macro(first)->body, "1");
    EXPECT_EQ(table.find_macro(other)->body, "2");
    EXPECT_EQ(table.find_macro("ac"), nullptr);
    table.find_macro(first)->flags = 0;
    EXPECT_EQ(table.find_enabled_macro(first), nullptr);
    table.free_macro_table();
    EXPECT_EQ(table.find_macro(other), nullptr);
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
