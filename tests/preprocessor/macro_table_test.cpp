// The macro table: the shared name hash, lookup in the chains, and the
// warnings of a redefinition.
#include "common/name_hash.hpp"
#include "preprocessor/macro_table.hpp"
#include "preprocessor/diagnostics.hpp"
#include "common/run_context.hpp"
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quorix::test
