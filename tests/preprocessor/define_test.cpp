// #define and #undef: the stored body of each definition, byte for byte,
// with its parameter count, and the messages of the definition.
#include <algorithm>
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

// One definition of X and what must be stored for it. For a refused line the parameter count is
// not compared.
struct DefineCase {
    std::string line;  // the #define line, without its line feed
    bool defined;
    // A parameter is stored as the byte 0x7F, a letter and '0' plus its index. The letter is P for
    // plain use, Q for an operand of # (inside the added quotes) and R for use with ##. Left of ##
    // the letter depends on what follows: "a ## b" gives R0 R1, but "a ## y" with a plain y gives
    // P0 and y.
    std::string body = "";
    // -1 stands for a macro without a parameter list, 0 for one with an empty list: "#define X"
    // against "#define X()".
    int param_count = -1;
    std::string messages = "";
};

// GoogleTest finds this through the namespace of DefineCase, so it must stay beside the type; a
// failure then shows the source line instead of raw bytes.
void PrintTo(const DefineCase& c, std::ostream* os) { *os << c.line; }

class DefineTest : public PreprocessorTest, public ::testing::WithParamInterface<DefineCase> {};

std::string warning(const std::string& text) { return "A.C 1: 警告: マクロ X " + text + "\n"; }
const std::string BAD_PARAMS = "A.C 1: #define のマクロのパラメタ定義に誤りがあります\n";
const std::string NO_PARAM_AFTER_HASH = warning("において # の後にパラメタが来ていません");

TEST_P(DefineTest, StoredBody) {
    const DefineCase& c = GetParam();
    const preprocessor::MacroEntry* entry = nullptr;
    std::string body;
    int count = 0;
    // The macro table is looked at when the file ends. Body and count are copied inside the hook;
    // afterwards the pointer is only compared with null.
    pp().set_file_end_hook([&](const preprocessor::MacroTable& table) {
        entry = table.find_enabled_macro("X");
        if (entry != nullptr) {
            body = entry->body;
            count = entry->param_count;
        }
    });
    // Every #define line yields one empty work-file line, erroneous ones too.
    std::string work = run(c.line + "\n");
    // A spliced definition has line feeds of its own: "#define X a \" and "  b" hold one, and with
    // the one added by run() two lines are expected.
    EXPECT_EQ(std::count(work.begin(), work.end(), '\n'), std::count(c.line.begin(), c.line.end(), '\n') + 1);
    EXPECT_EQ(entry != nullptr, c.defined);
    EXPECT_EQ(body, c.body);
    if (c.defined) {
        EXPECT_EQ(count, c.param_count);
    }
    EXPECT_EQ(messages(), c.messages);
}

// A trailing comma is accepted and adds no parameter: X(a,) has one. In X(a, a) both are counted,
// but the name refers to the first, P0. A ## at either end of the body is dropped with a warning,
// while a # without a parameter after it stays in the body.
INSTANTIATE_TEST_SUITE_P(
    Bodies, DefineTest,
    ::testing::Values(
        DefineCase{"#define X", true, "", -1}, DefineCase{"#define X /* only a comment */", true, "", -1},
        DefineCase{"#define X  a \t /* c */  b  ", true, "a b", -1}, DefineCase{"#define X (a)", true, "(a)", -1},
        DefineCase{"#define X a \\\n  b", true, "a b", -1}, DefineCase{"#define X \"s t\"  'c'", true, "\"s t\" 'c'", -1},
        DefineCase{"#define X x ## y", true, "xy", -1}, DefineCase{"#define X # y", true, "# y", -1},
        DefineCase{"#define X ## a", true, "a", -1, warning("は ## で始まっています")},
        DefineCase{"#define X a ##", true, "a", -1, warning("は ## で終わっています")},
        DefineCase{"#define X() 1", true, "1", 0}, DefineCase{"#define X( ) 1", true, "1", 0},
        DefineCase{"#define X(a,) a", true, "\x7fP0", 1}, DefineCase{"#define X(a)\ta\tb", true, "\x7fP0 b", 1},
        DefineCase{"#define X(a, b) a ## b", true, "\x7fR0\x7fR1", 2},
        DefineCase{"#define X(a,b) a##b##a", true, "\x7fR0\x7fR1\x7fR0", 2},
        DefineCase{"#define X(a) a ## y", true, "\x7fP0y", 1}, DefineCase{"#define X(a) y ## a", true, "y\x7fR0", 1},
        DefineCase{"#define X(a) # a", true, "\"\x7fQ0\"", 1}, DefineCase{"#define X(a, a) a", true, "\x7fP0", 2},
        DefineCase{"#define X(a) #b", true, "#b", 1, NO_PARAM_AFTER_HASH},
        DefineCase{"#define X(a) a #", true, "\x7fP0 #", 1, NO_PARAM_AFTER_HASH},
        DefineCase{"#define X(a) # # a", true, "# \"\x7fQ0\"", 1, NO_PARAM_AFTER_HASH},
        // Names inside numbers and longer names are no parameters; a sign
        // continues a number only right after an e or E.
        DefineCase{"#define X(x) 0x10 x1 1x x", true, "0x10 x1 1x \x7fP0", 1},
        DefineCase{"#define X(e) 1e+e 2E-e e+1 .e+2 1.e+e", true, "1e+e 2E-e \x7fP0+1 .\x7fP0+2 1.e+e", 1},
        DefineCase{"#define X(p) 0x1p-p", true, "0x1p-\x7fP0", 1},
        DefineCase{"#define X(a) a;a", true, "\x7fP0;\x7fP0", 1},
        // Every kind of blank run is one blank; a carriage return is a token.
        DefineCase{"#define X \f a\v\t b \r c\t", true, "a b \r c", -1},
        // Comments are blanks, spliced lines are joined (within a name too),
        // and a '/' that opens no comment is a token.
        DefineCase{"#define X a /* c */ b // d", true, "a b", -1}, DefineCase{"#define X a/**/b/*\\\n*/c", true, "a b c", -1},
        DefineCase{"#define X(a) a \\\n + \\\n a", true, "\x7fP0 + \x7fP0", 1},
        DefineCase{"#define X ab\\\ncd 1 / 2 /", true, "abcd 1 / 2 /", -1},
        DefineCase{"#define X a /\\\n/ b", true, "a", -1}, DefineCase{"#define X a /* /* */ b */ c", true, "a c", -1},
        // Lines counted across the splices.
        DefineCase{"#define X a \\\n b\n#define X c", true, "c", -1, "A.C 3: 警告: マクロ X が再定義されました\n"}));

INSTANTIATE_TEST_SUITE_P(
    Refused, DefineTest,
    ::testing::Values(DefineCase{"#define X(,a) a", false, "", 0, BAD_PARAMS},
                      DefineCase{"#define X(a b) a", false, "", 0, BAD_PARAMS},
                      DefineCase{"#define X(a", false, "", 0, "A.C 2: #define のマクロのパラメタ定義に誤りがあります\n"},
                      DefineCase{"#define 1 2", false, "", 0, "A.C 1: #define のマクロ名がありません\n"}));

// Gives n distinct names: for 3 the list is "p0,p1,p2".
std::string parameter_list(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? ",p" : "p") + std::to_string(i);
    return list;
}

// The last of 79 parameters has index 78, and '0' (48) + 78 = 126 is '~'. Index 79 would give 127,
// the very byte that starts a parameter reference.
INSTANTIATE_TEST_SUITE_P(
    ParameterLimit, DefineTest,
    ::testing::Values(DefineCase{"#define X(" + parameter_list(79) + ") p78", true, "\x7fP~", 79},
                      DefineCase{"#define X(" + parameter_list(80) + ") p0", false, "", 0, BAD_PARAMS}));

using UndefTest = PreprocessorTest;

// Text after the name is ignored, and undefining the unknown B gives no message. All seven lines
// come out empty, so A is gone by the #ifdef.
TEST_F(UndefTest, UndefinesAndReportsAMissingName) {
    EXPECT_EQ(run("#define A 1\n#undef A junk\n#undef B\n#undef 3\n#ifdef A\nno\n#endif\n"), "\n\n\n\n\n\n\n");
    EXPECT_EQ(messages(), "A.C 4: #undef に名前がありません\n");
}

TEST_F(UndefTest, UndefinedOperatorIsAnInternalError) {
    EXPECT_EQ(run_fatal("#undef defined\n#if 1\n#endif\n"), MessageTable[MSG_PREPROCESS_ERROR]);
    EXPECT_EQ(messages(), "A.C 2: プリプロセス処理のバグと思われます\n");
}

// The condition expands to 0(X), so the error is found at the opening bracket. Unlike the removed
// operator this is not fatal.
TEST_F(UndefTest, RedefinedOperatorIsAnOrdinaryMacro) {
    run("#define X\n#define defined 0\n#if defined(X)\n#endif\n");
    EXPECT_EQ(messages(),
              "A.C 2: 警告: defined をマクロとして定義しています\n"
              "A.C 3: #if または #elif 中の ( の近くに誤りがあります\n");
}

}  // namespace
}  // namespace quorix::test
