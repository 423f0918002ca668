// The arguments of an invocation: how they are cut and folded, how an
// unfinished list is given back, that each is expanded once, and that the
// text area is back at its mark after every kind of invocation, so that
// nothing kept for one is lost to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pp_parts.hpp"
#include "preprocessor/internal/macro_arguments.hpp"

namespace quorix::test {
namespace {

using preprocessor::MacroArguments;

struct ArgumentCase {
    std::string after_paren;  // the text after the "("
    std::vector<std::string> texts;
};

class CollectTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(CollectTest, Texts) {
    PreprocessorParts p;
    p.open(GetParam().after_paren + " tail");
    MacroArguments args(p.tok, p.input, p.area, p.expander);
    ASSERT_EQ(args.collect(), MacroArguments::End::Closed);
    EXPECT_EQ(args.current_class(), ')');
    std::vector<std::string> texts;
    for (int i = 0; i < args.count(); ++i) texts.emplace_back(args.text(i));
    EXPECT_EQ(texts, GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CollectTest,
    ::testing::Values(ArgumentCase{")", {}}, ArgumentCase{"  \n )", {}}, ArgumentCase{"a)", {"a"}},
                      ArgumentCase{"a,)", {"a"}}, ArgumentCase{",)", {""}},
                      // Blank runs and line feeds fold into one blank, none at the ends.
                      ArgumentCase{" x \t\n y  ,\n z\t)", {"x y", "z"}},
                      // Commas inside parentheses do not divide.
                      ArgumentCase{"f(a, b), (c,(d))e)", {"f(a, b)", "(c,(d))e"}},
                      ArgumentCase{"\"s,)\" , ','  )", {"\"s,)\"", "','"}}));

TEST(MacroArguments, TooManyStopsAtTheHundredAndFirst) {
    PreprocessorParts p;
    std::string list;
    for (int i = 0; i < 101; ++i) list += "a" + std::to_string(i) + ",";
    p.open(list + ")");
    MacroArguments args(p.tok, p.input, p.area, p.expander);
    EXPECT_EQ(args.collect(), MacroArguments::End::TooMany);
    EXPECT_EQ(args.count(), 100);
    EXPECT_EQ(p.area.token(), "a100");
}

TEST(MacroArguments, UnfinishedListIsGivenBackWithATrailingComma) {
    PreprocessorParts p;
    p.open("a , (b");
    MacroArguments args(p.tok, p.input, p.area, p.expander);
    EXPECT_EQ(args.collect(), MacroArguments::End::InputEnded);
    args.give_back();
    EXPECT_EQ(p.rest(), "a,(b,");
}

TEST(MacroArguments, EachArgumentIsExpandedOnce) {
    PreprocessorParts p;
    p.macros.define_macro("ONE", "1", -1);
    p.open("ONE + x)");
    MacroArguments args(p.tok, p.input, p.area, p.expander);
    ASSERT_EQ(args.collect(), MacroArguments::End::Closed);
    EXPECT_EQ(args.expanded(0, 0), "1 + x");
    const int mark = p.area.mark();
    EXPECT_EQ(args.expanded(0, 0), "1 + x");
    EXPECT_EQ(p.area.mark(), mark) << "the second reference reuses the text";
    EXPECT_EQ(args.text(0), "ONE + x");
}

// The first tokens after macro replacement of source, and whether the text
// area was back at its starting mark after each of them.
std::string expanded_tokens(PreprocessorParts& p, std::string_view source) {
    p.open(source);
    const int mark = p.area.mark();
    std::string out;
    for (int cls = p.expander.next_expanded_token(0); cls != preprocessor::TOKEN_END;
         cls = p.expander.next_expanded_token(0)) {
        if (p.area.mark() != mark) return out + "<text kept>";
        out += std::string(p.area.token()) + "|";
    }
    return out;
}

TEST(MacroArguments, EveryInvocationReleasesItsText) {
    PreprocessorParts p;
    p.macros.define_macro("F", "[\x7FP0]", 1);
    p.macros.define_macro("G", "F(", 0);
    std::string many = "F(";
    for (int i = 0; i < 101; ++i) many += "x,";
    // An invocation, a name without a list, the 101st argument, and a list
    // that an argument's expansion leaves unfinished.
    EXPECT_EQ(expanded_tokens(p, "F( a )"), "[|a|]|");
    EXPECT_EQ(expanded_tokens(p, "F + "), "F| |+| |");
    EXPECT_EQ(expanded_tokens(p, many + ")"), "x|,|)|");
    // G's expansion ends inside the argument list of the F it holds: that F
    // is given back as a name, and read again inside F's own replacement,
    // where F is disabled.
    EXPECT_EQ(expanded_tokens(p, "F(G())"), "[|F\xFF|(|]|");
}

}  // namespace
}  // namespace quorix::test
