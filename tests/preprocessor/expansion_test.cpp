// Macro expansion and the built-in macros.  The result of an expansion is
// made visible as an #include name: STR stringizes the expanded operand,
// and the name of a file that cannot be opened is reported.
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

class ExpansionTest : public PreprocessorTest {
protected:
    // Expands operand after the definitions and returns the report lines.
    std::string expand(const std::string& definitions, const std::string& operand) {
        run("#define STR_(x) #x\n#define STR(x) STR_(x)\n" + definitions + "#include " + operand + "\n");
        return messages();
    }
    // The report line of a name that could not be opened on line n.
    static std::string not_found(int line, const std::string& name) {
        return "A.C " + std::to_string(line) + ": ファイル " + name + " がオープンできません\n";
    }
};

TEST_F(ExpansionTest, SelfReferenceExpandsOnce) {
    EXPECT_EQ(expand("#define X X + 1\n", "STR(X)"), not_found(4, "X + 1"));
}

TEST_F(ExpansionTest, FunctionLikeNameWithoutArguments) {
    EXPECT_EQ(expand("#define F(a) [a]\n", "STR(F + F(1))"), not_found(4, "F + [1]"));
}

TEST_F(ExpansionTest, ArgumentsAcrossNestedParenthesesAndLines) {
    EXPECT_EQ(expand("#define K(a) <a>\n", "STR(K((1,2)) K\n  (x))"), not_found(5, "<(1,2)> <x>"));
    // The line feed inside the invocation is consumed with it.
    EXPECT_EQ(read_file(dir.path() / "QUORIX.TMP"), "\n\n\n\n");
}

TEST_F(ExpansionTest, ArgumentCountMismatch) {
    EXPECT_EQ(expand("#define G(a,b) a-b\n#define H(a) [a]\n", "STR(G(1) H() G(1,) G(1,2,3))"),
              "A.C 5: マクロ G のパラメタの数が合っていません\n"
              "A.C 5: マクロ H のパラメタの数が合っていません\n"
              "A.C 5: マクロ G のパラメタの数が合っていません\n"
              "A.C 5: マクロ G のパラメタの数が合っていません\n" +
                  not_found(5, "1- [] 1- 1-2"));
}

TEST_F(ExpansionTest, StringizingKeepsOneBlankAndEscapesLiterals) {
    EXPECT_EQ(expand("", "STR_(  a   b  )"), not_found(3, "a b"));
    EXPECT_EQ(expand("", "STR_(\"a\\\"b\" a\\b)"), not_found(3, "\\\"a\\\\\\\"b\\\" a\\b"));
    EXPECT_EQ(expand("", "STR_('\"' \"\\\\\")"), not_found(3, "'\\\"' \\\"\\\\\\\\\\\""));
    EXPECT_EQ(expand("", "STR_(\"\x95\\\")"), not_found(3, "\\\"\x95\\\\\""));
}

TEST_F(ExpansionTest, PastedOperandsAreNotExpandedFirst) {
    EXPECT_EQ(expand("#define CAT(a,b) a ## b\n#define A 1\n#define B 2\n#define AB done\n", "STR(CAT(A,B) CAT(A,x))"),
              not_found(7, "done Ax"));
    EXPECT_EQ(expand("#define XY 7\n#define P X ## Y\n", "STR(P)"), not_found(5, "7"));
}

TEST_F(ExpansionTest, ArgumentsAreExpandedBeforeSubstitution) {
    EXPECT_EQ(expand("#define ONE 1\n#define TWICE(a) a a\n", "STR(TWICE(ONE))"), not_found(5, "1 1"));
}

TEST_F(ExpansionTest, ReplacementStaysApartFromWhatFollows) {
    // "N" from F() meets the digits after it: without the separator the
    // two would read as one name and count as 0 without a message.
    run("#define F() N\n#define N 2\n#if F()3\n#endif\n");
    EXPECT_EQ(messages(), "A.C 3: #if または #elif 中の 3 の近くに誤りがあります\n");
}

TEST_F(ExpansionTest, UnfinishedInvocationInsideAnArgument) {
    // The list is given back with one more comma; its "(" then takes the
    // ")" after it.
    EXPECT_EQ(expand("#define F(a) a\n#define OPEN F(1,\n#define STR2(x) STR_(x))\n", "STR2(OPEN)"),
              not_found(6, "F(1,,)"));
}

TEST_F(ExpansionTest, UnfinishedInvocationAtTheEndOfInput) {
    EXPECT_EQ(run_fatal("#define F(a) a\n\n#if F(1,\n2"), MessageTable[MSG_PREPROCESS_ERROR]);
    EXPECT_EQ(messages(), "A.C 3: マクロ F の ) がありません\n");
}

TEST_F(ExpansionTest, HundredAndOneArguments) {
    std::string args = "1";
    for (int i = 0; i < 100; ++i) args += ",1";
    run("#define F(a) a\n#if F(" + args + ")\n#endif\n");
    EXPECT_EQ(messages(),
              "A.C 2: マクロ F の ) がありません\n"
              "A.C 2: #if または #elif 中の ) の近くに誤りがあります\n");
}

TEST_F(ExpansionTest, FiftyNestedExpansionsAndNoMore) {
    std::string chain;
    for (int i = 1; i < 50; ++i) chain += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "\n";
    EXPECT_EQ(expand(chain + "#define M50 end\n", "STR(M1)"), not_found(53, "end"));
    EXPECT_EQ(run_fatal(chain + "#define M50 M51\n#define M51 end\n#if M1\n#endif\n"),
              MessageTable[MSG_PREPROCESS_ERROR]);
    EXPECT_EQ(messages(), "A.C 52: マクロのネストが深すぎます\n");
}

TEST_F(ExpansionTest, ExpansionBeyondTheTextArea) {
    std::string big;
    for (int i = 0; i < 1000; ++i) big += "a ";
    EXPECT_EQ(run_fatal("#define BIG " + big + "\n#define THRICE(x) x x x\n#if THRICE(BIG)\n#endif\n"),
              MessageTable[MSG_PREPROCESS_ERROR]);
    EXPECT_EQ(messages(), "A.C 3: マクロ定義が大きすぎます\n");
}

TEST_F(ExpansionTest, LineAfterLineDirective) {
    EXPECT_EQ(expand("#line 100\n", "STR(__LINE__)"), not_found(100, "100"));
}

TEST_F(ExpansionTest, FileIncludesTheInputPath) {
    ctx.options.input_path = "src\\";
    file("src/A.C", "#if __FILE__\n#endif\n");
    run_existing();
    EXPECT_EQ(messages(), "src\\A.C 1: #if または #elif 中の \"src\\A.C\" の近くに誤りがあります\n");
}

TEST_F(ExpansionTest, DateAndTimeFormats) {
    pp().set_clock([] {
        platform::LocalTime t;
        t.year = 2024;
        t.month = 3;
        t.day = 5;
        t.hour = 9;
        t.minute = 7;
        t.second = 3;
        return t;
    });
    run("#if __DATE__\n#elif 1\n#endif\n#if __TIME__\n#endif\n");
    EXPECT_EQ(messages(),
              "A.C 1: #if または #elif 中の \"Mar 05 2024\" の近くに誤りがあります\n"
              "A.C 4: #if または #elif 中の \"09:07:03\" の近くに誤りがあります\n");
}

TEST_F(ExpansionTest, UndefinedBuiltinStaysAName) {
    EXPECT_EQ(run("#undef __LINE__\n#if __LINE__\nno\n#endif\n"), "\n\n\n\n");
    EXPECT_EQ(messages(), "");
}

TEST_F(ExpansionTest, EvalInConditions) {
    EXPECT_EQ(run("#if __eval__(2 + 3) == 5\nyes\n#endif\n#if __eval__(NOPE + 1)\nyes\n#endif\n"
                  "#if __eval__(__eval__(1) + 1) == 2\nyes\n#endif\n"),
              "\nyes\n\n\nyes\n\n\nyes\n\n");
    EXPECT_EQ(messages(), "A.C 4: マクロ NOPE が未定義です\n");
}

TEST_F(ExpansionTest, EvalErrors) {
    // Without "(" the token after it is read again; without ")" the line
    // still ends at its line feed.
    EXPECT_EQ(expand("", "STR(__eval__ 1)"), "A.C 3: マクロ __eval__ の ( がありません\n" + not_found(3, "1"));
    EXPECT_EQ(run("#line __eval__(5\n#foo\n"), "\n\n");
    EXPECT_EQ(messages(),
              "A.C 2: マクロ __eval__ の ) がありません\n"
              "A.C 5: #foo というプリプロセッサ文はありません\n");
}

TEST_F(ExpansionTest, EvalSyntaxErrorInsideCondition) {
    EXPECT_EQ(run("#if __eval__(1 +)\nno\n#else\nyes\n#endif\n"), "\n\n\nyes\n\n");
    EXPECT_EQ(messages(), "A.C 1: #if または #elif 中の ) の近くに誤りがあります\n");
}

TEST_F(ExpansionTest, EvalSyntaxErrorOutsideCondition) {
    // The rest of the line is dropped up to its line feed and the value is 0.
    EXPECT_EQ(run("#line __eval__(1 + __eval__(2 +)) 7\n#foo\n"), "\n\n");
    EXPECT_EQ(messages(),
              "A.C 1: #if または #elif 中の ) の近くに誤りがあります\n"
              "A.C 0: #foo というプリプロセッサ文はありません\n");
}

}  // namespace
}  // namespace quorix::test
