// The tokenizer on its own: the class and text of every token, where an
// identifier, a number and a literal end, comments as one blank or as their
// line feed, and the end marks of expansions, which next_token consumes.
#include <gtest/gtest.h>

#include <string>

#include "pp_parts.hpp"

namespace quorix::test {
namespace {

using preprocessor::TOKEN_END;
using preprocessor::TOKEN_IDENTIFIER;
using preprocessor::TOKEN_NUMBER;

// Every token up to the end of input, as "class:text" with the class of a
// single-character token written as that character.
std::string tokens_of(PreprocessorParts& p) {
    std::string out;
    for (int cls = p.tok.next_token(); cls != TOKEN_END; cls = p.tok.next_token()) {
        const char shown = cls == TOKEN_IDENTIFIER ? 'a' : cls == TOKEN_NUMBER ? '0' : static_cast<char>(cls);
        out += std::string(1, shown) + ":" + std::string(p.area.token()) + "|";
    }
    return out;
}

struct TokenCase {
    const char* name;
    std::string source;
    std::string tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, ClassesAndTexts) {
    PreprocessorParts p;
    p.open(GetParam().source);
    EXPECT_EQ(tokens_of(p), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenizerTest,
    ::testing::Values(
        TokenCase{"Identifiers", "ab_1+_x", "a:ab_1|+:+|a:_x|"},
        // A sign is part of a number only right after e or E, so a
        // hexadecimal number ending in E runs on over the sign.
        TokenCase{"Numbers", "12.5e+3x 0x1E-2 7-1", "0:12.5e+3x| : |0:0x1E-2| : |0:7|-:-|0:1|"},
        TokenCase{"Literals", "\"a\\\"b\"'c'", "\":\"a\\\"b\"|':'c'|"},
        // An unclosed literal ends before its line feed, which is a token.
        TokenCase{"UnclosedLiteral", "'ab\nx", "':'ab|\n:\n|a:x|"},
        // A Shift-JIS lead byte takes the byte after it along, even a
        // backslash, which then does not escape the closing quote.
        TokenCase{"DoubleByteCharacter", "\"\x95\\\"x", "\":\"\x95\\\"|a:x|"},
        TokenCase{"Comments", "a/*x\ny*/b//c\nd/e", "a:a| : |a:b|\n:\n|a:d|/:/|a:e|"},
        TokenCase{"SplicedIdentifier", "ab\\\ncd", "a:abcd|"}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// A name read from the text in one piece still runs on past the end of an
// included file and over a mark byte, and the character after it is read
// again with its line counted once.
TEST(TokenizerNames, NamesEndWhereTheCharacterReaderSaysSo) {
    PreprocessorParts p;
    p.open("cd e\nf", "MAIN.C");
    p.open("ab", "H.H");
    EXPECT_EQ(p.tok.next_token(), TOKEN_IDENTIFIER);
    EXPECT_EQ(p.area.token(), "abcd");
    EXPECT_EQ(p.tok.next_token(), ' ');
    EXPECT_EQ(p.tok.next_token(), TOKEN_IDENTIFIER);
    EXPECT_EQ(p.files.current_frame()->line, 1);
    EXPECT_EQ(p.tok.next_token(), '\n');
    EXPECT_EQ(p.files.current_frame()->line, 2);

    PreprocessorParts q;
    q.open("ab\x7F" "cd+");
    EXPECT_EQ(tokens_of(q), "a:abcd|+:+|");
}

TEST(TokenizerMarks, EndOfExpansionEndsTheExpansionAndIsNoToken) {
    PreprocessorParts p;
    preprocessor::MacroEntry& m = p.macros.intern_macro("M");
    m.flags = preprocessor::MACRO_ENABLED;
    p.expansions.push(m);
    EXPECT_FALSE(m.flags & preprocessor::MACRO_ENABLED);
    p.open("z");
    p.input.unget_text("x\x7Fy+");
    EXPECT_EQ(p.tok.next_token(), TOKEN_IDENTIFIER);
    EXPECT_EQ(p.area.token(), "x");
    EXPECT_EQ(p.tok.next_token(), TOKEN_IDENTIFIER);
    EXPECT_EQ(p.area.token(), "y");
    EXPECT_TRUE(m.flags & preprocessor::MACRO_ENABLED);
    EXPECT_EQ(p.expansions.depth(), 0);
    // The pushed-back text came first; the file is read after it.
    EXPECT_EQ(tokens_of(p), "+:+|a:z|");
}

TEST(TokenizerMarks, NoExpandMarkStaysWithItsIdentifier) {
    PreprocessorParts p;
    p.open("");
    p.input.unget_text("X\xFF+");
    EXPECT_EQ(tokens_of(p), "a:X\xFF|+:+|");
}

}  // namespace
}  // namespace quorix::test
