// The preprocessor with --modern: the host compiler's macros, variadic
// macros, the directives and built-ins of today's C, the 64-bit values of
// #if, C11 names and numbers, and the larger limits.  Each construct is
// also run without --modern, where it keeps its classic meaning.
//
// Expansions are made visible as #include names (STR stringizes the
// expanded operand; a name that cannot be opened is reported).  The
// expected texts follow the rules; where gcc -E -P writes the same
// stringized text for the same source the case says so, and where it
// differs only in blanks the case says that.
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

class ModernTest : public PreprocessorTest {
protected:
    ModernTest() {
        ctx.extended.modern = true;
        ctx.host.attributes.add("packed", 1);
        ctx.host.attributes.add("gnu::packed", 1);
        ctx.host.attributes.add("fallthrough", 201904);
        ctx.host.c_attributes.add("nodiscard", 202003);
        ctx.host.c_attributes.add("gnu::packed", 1);
        ctx.host.builtins.add("__builtin_expect", 1);
    }

    static constexpr const char* STRINGIZE = "#define STR_(...) #__VA_ARGS__\n#define STR(...) STR_(__VA_ARGS__)\n";

    // Expands operand after the definitions; the report lines.
    std::string expand(const std::string& definitions, const std::string& operand) {
        run(STRINGIZE + definitions + "#include STR(" + operand + ")\n");
        return messages();
    }
    // The report line of a name that could not be opened, on line n.
    static std::string not_found(int line, const std::string& name) {
        return "A.C " + std::to_string(line) + ": ファイル " + name + " がオープンできません\n";
    }
    // The lines of source that reach the work file with something on them.
    std::string kept(const std::string& source) {
        const std::string work = run(source);
        std::string lines;
        size_t start = 0;
        for (int line = 1; start < work.size(); ++line) {
            size_t end = work.find('\n', start);
            if (end == std::string::npos) end = work.size();
            if (work.find_first_not_of(" \t", start) < end) lines += std::to_string(line) + " ";
            start = end + 1;
        }
        return lines;
    }
    std::int64_t value(const std::string& expression) { return pp().evaluate_expression_for_test(expression, "A"); }
};

// --- The host compiler's macros and the standard's own ---------------------

TEST_F(ModernTest, HostMacrosAreDefinedBeforeTheSource) {
    ctx.host.predefined_macros = {"__GNUC__ 12", "__INT64_C(c) c ## L", "__x86_64__ 1",
                                  "__LONG__ (" + std::string(100, '1') + ")"};
    EXPECT_EQ(kept("#if __GNUC__ >= 12 && defined __x86_64__\nyes\n#endif\n"), "2 ");
    EXPECT_EQ(expand("", "__INT64_C(5) __LONG__"), not_found(3, "5L (" + std::string(100, '1') + ")"));
}

TEST_F(ModernTest, StandardMacrosUnlessTheHostDefinesThem) {
    EXPECT_EQ(expand("", "__STDC__ __STDC_VERSION__ __STDC_HOSTED__"), not_found(3, "1 201710L 1"));
    ctx.host.predefined_macros = {"__STDC_VERSION__ 202311L", "__STDC_HOSTED__ 0"};
    EXPECT_EQ(expand("", "__STDC__ __STDC_VERSION__ __STDC_HOSTED__"), not_found(3, "1 202311L 0"));
    // A redefinition in the source is the source's own: one warning, as
    // for any macro.
    run("#define __STDC_HOSTED__ 1\n");
    EXPECT_EQ(messages(), "A.C 1: 警告: マクロ __STDC_HOSTED__ が再定義されました\n");
}

TEST_F(ModernTest, ClassicRunsDefineNoneOfThem) {
    ctx.extended.modern = false;
    ctx.host.predefined_macros = {"__GNUC__ 12"};
    EXPECT_EQ(kept("#if defined __GNUC__ || defined __STDC__ || defined __has_include || defined _Pragma\nyes\n"
                   "#endif\n"),
              "");
}

// --- Variadic macros ---------------------------------------------------------

struct VariadicCase {
    std::string operand;
    std::string expanded;
};

void PrintTo(const VariadicCase& c, std::ostream* os) { *os << c.operand; }

class VariadicTest : public ModernTest, public ::testing::WithParamInterface<VariadicCase> {};

const std::string VARIADIC_MACROS =
    "#define EMPTY\n"
    "#define F(...) [__VA_ARGS__]\n"
    "#define G(a, ...) <a, ## __VA_ARGS__>\n"
    "#define H(...) <x, ## __VA_ARGS__>\n"
    "#define N(fmt, args...) f(fmt, ## args)\n"
    "#define W(x, ...) g(x __VA_OPT__(,) __VA_ARGS__)\n"
    "#define CAT(a, ...) a ## __VA_OPT__(b ## __VA_ARGS__ c)\n"
    "#define S(...) #__VA_ARGS__\n"
    "#define OPT(...) __VA_OPT__(<__VA_ARGS__>)\n"
    "#define ONE(x) {x}\n"
    "#define TWO(x, y) {x|y}\n";

TEST_P(VariadicTest, Expansion) {
    EXPECT_EQ(expand(VARIADIC_MACROS, GetParam().operand), not_found(14, GetParam().expanded));
}

INSTANTIATE_TEST_SUITE_P(
    Modern, VariadicTest,
    ::testing::Values(
        // As gcc -E -P writes them.
        VariadicCase{"F(a, b) F() F( a , (b, c) )", "[a, b] [] [a , (b, c)]"},
        // The comma before ## goes when the variable part is not given at
        // all, or is empty where it is the only parameter; it stays for an
        // empty one after a comma.
        VariadicCase{"G(1) G(1,) G(1,2) H() H(a,b)", "<1> <1,> <1,2> <x> <x,a,b>"},
        // gcc writes a blank after the comma, left by the empty expansion.
        VariadicCase{"G(1, EMPTY)", "<1,>"},
        VariadicCase{"N(1) N(1,2,3)", "f(1) f(1,2,3)"},
        // __VA_OPT__ stays when the variable part has tokens once expanded.
        VariadicCase{"W(1) W(1,2) W(1,) W(1, EMPTY)", "g(1 ) g(1 , 2) g(1 ) g(1 )"},
        VariadicCase{"CAT(p) CAT(p, q)", "p pbq c"}, VariadicCase{"OPT() OPT(EMPTY) OPT(1, 2)", "<1, 2>"},
        VariadicCase{"S(a,b) S( a ,  b ) S()", "\\\"a,b\\\" \\\"a , b\\\" \\\"\\\""},
        // Arguments counted as C counts them: no message.
        VariadicCase{"ONE() TWO(a,)", "{} {a|}"}));

// A sign continues a number after a p or P as after an e or E, so the
// name after it is part of the number, no parameter.
TEST_F(ModernTest, SignAfterPContinuesANumberInABody) {
    EXPECT_EQ(expand("#define X(p) [0x1p-p 0x1P+p 1e-p p]\n", "X(7)"), not_found(4, "[0x1p-p 0x1P+p 1e-p 7]"));
}

TEST_F(ModernTest, TooFewArgumentsForAVariadicMacro) {
    EXPECT_EQ(expand("#define V(a, b, ...) a b\n", "V(1)"),
              "A.C 4: マクロ V のパラメタの数が合っていません\n" + not_found(4, "1"));
}

TEST_F(ModernTest, ClassicRunsRefuseAVariadicParameterList) {
    ctx.extended.modern = false;
    run("#define F(...) __VA_ARGS__\n#define G(a, b...) b\n");
    EXPECT_EQ(messages(),
              "A.C 1: #define のマクロのパラメタ定義に誤りがあります\n"
              "A.C 2: #define のマクロのパラメタ定義に誤りがあります\n");
}

TEST_F(ModernTest, MalformedVariadicParameterLists) {
    run("#define A(.., x) 1\n#define B(x... , y) 1\n#define C(. . .) 1\n");
    const std::string bad = " #define のマクロのパラメタ定義に誤りがあります\n";
    EXPECT_EQ(messages(), "A.C 1:" + bad + "A.C 2:" + bad + "A.C 3:" + bad);
}

// --- Directives and operators --------------------------------------------------

TEST_F(ModernTest, WarningIsReportedAndTheRunGoesOn) {
    EXPECT_EQ(kept("#warning check   this\nint a;\n#ident \"v1\"\n#sccs \"v2\"\nint b;\n"), "2 5 ");
    EXPECT_EQ(messages(), "A.C 1: 警告: #warning: check   this\n");
    ctx.extended.modern = false;
    EXPECT_EQ(kept("#warning check\n#ident \"v1\"\n#sccs \"v2\"\n"), "");
    EXPECT_EQ(messages(),
              "A.C 1: #warning というプリプロセッサ文はありません\n"
              "A.C 2: #ident というプリプロセッサ文はありません\n"
              "A.C 3: #sccs というプリプロセッサ文はありません\n");
}

TEST_F(ModernTest, PragmaOperatorIsRemoved) {
    EXPECT_EQ(expand("#define P(x) _Pragma(\"pack(x)\") x\n", "1 _Pragma(\"once\") P(2) _Pragma ( \"a\" ) 3"),
              not_found(4, "1 2 3"));
    EXPECT_EQ(kept("#ifdef _Pragma\nyes\n#endif\n"), "2 ");
}

TEST_F(ModernTest, FurtherBuiltinsOfTheHostCompiler) {
    file("sub/B.H", "#include STR(__COUNTER__ __INCLUDE_LEVEL__ __FILE_NAME__ __BASE_FILE__)\n");
    run(std::string(STRINGIZE) + "#include STR(__COUNTER__ __COUNTER__ __INCLUDE_LEVEL__ __FILE_NAME__)\n"
        "#include \"sub/B.H\"\n#if defined __TIMESTAMP__ && __COUNTER__ == 3\nyes\n#endif\n");
    EXPECT_EQ(messages(), not_found(3, "0 1 0 \\\"A.C\\\"") + "sub/B.H 1: ファイル 2 1 \\\"B.H\\\" \\\"A.C\\\" がオープンできません\n");
    EXPECT_EQ(read_file(dir.path() / "QUORIX.TMP"), "\n\n\n\n\nyes\n\n");
}

// --- Feature tests ---------------------------------------------------------

// An expression on the first line of a source named EXPR, its value and
// the report lines.
struct ValueCase {
    std::string expression;
    std::int64_t value;
    std::string messages = "";
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.expression; }

class ModernValueTest : public ModernTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ModernValueTest, Value) {
    file("B.H", "");
    EXPECT_EQ(value(GetParam().expression), GetParam().value);
    EXPECT_EQ(messages(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    FeatureTests, ModernValueTest,
    ::testing::Values(
        // The host compiler's answers, __name__ and __gnu__ read as name and gnu.
        ValueCase{"__has_attribute(packed)", 1}, ValueCase{"__has_attribute( __packed__ )", 1},
        ValueCase{"__has_attribute(gnu::packed) + __has_attribute(__gnu__::__packed__)", 2},
        ValueCase{"__has_attribute(fallthrough)", 201904}, ValueCase{"__has_attribute(no_such)", 0},
        ValueCase{"__has_c_attribute(nodiscard)", 202003}, ValueCase{"__has_c_attribute(packed)", 0},
        ValueCase{"__has_c_attribute(gnu::packed)", 1},
        ValueCase{"__has_builtin(__builtin_expect) * 2 + __has_builtin(__builtin_nothing)", 2},
        ValueCase{"defined __has_attribute && defined(__has_c_attribute) && defined __has_builtin && "
                    "defined __has_include && defined __has_include_next",
                    1},
        // A bracketed name is not looked for in the current folder.
        ValueCase{"__has_include(\"B.H\") * 2 + __has_include(<B.H>) + __has_include(\"nothere.h\")", 2},
        // Malformed tests answer 0.
        ValueCase{"__has_attribute(1) + 1", 1, "EXPR 1: マクロ __has_attribute の ) がありません\n"},
        ValueCase{"__has_builtin(a b) + 1", 1, "EXPR 1: マクロ __has_builtin の ) がありません\n"},
        ValueCase{"__has_include(B.H) + 1", 1, "EXPR 1: マクロ __has_include の ) がありません\n"},
        ValueCase{"__has_attribute + 1", 1, "EXPR 1: マクロ __has_attribute の ( がありません\n"}));

TEST_F(ModernTest, FeatureTestOperandsAreExpanded) {
    file("B.H", "");
    run("#define ATTR packed\n#define HEADER \"B.H\"\n#if __has_attribute(ATTR) && __has_include(HEADER)\nyes\n"
        "#endif\n");
    EXPECT_EQ(read_file(dir.path() / "QUORIX.TMP"), "\n\n\nyes\n\n");
    EXPECT_EQ(messages(), "");
}

// --- #include_next and __has_include_next ----------------------------------

class IncludeNextTest : public ModernTest {
protected:
    IncludeNextTest() {
        ctx.include_paths = {"d1\\", "d2\\", "d3\\"};
        file("d1/lim.h", "#define IN_D1 1\n#if __has_include_next(<lim.h>)\n#include_next <lim.h>\n#endif\n");
        file("d2/lim.h", "#define IN_D2 1\n#include_next \"lim.h\"\n");
        file("d3/lim.h", "#if !__has_include_next(<lim.h>)\n#define IN_D3 1\n#endif\n");
    }
};

// As gcc -E -P has it with -I d1 -I d2 -I d3: the search goes on after the
// folder the current file was found in, and d3 has no next one.
TEST_F(IncludeNextTest, SearchGoesOnAfterTheFolderOfTheCurrentFile) {
    EXPECT_EQ(kept("#include <lim.h>\n#if IN_D1 && IN_D2 && IN_D3\nyes\n#endif\n"), "3 ");
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(pp().include_list().size(), 3u);
}

TEST_F(IncludeNextTest, BesideTheIncluderAndInTheMainSource) {
    // Found beside its includer, a file goes on with the first folder; in
    // the main source #include_next is an #include.
    file("beside.h", "#define BESIDE 1\n#include_next <lim.h>\n");
    EXPECT_EQ(kept("#include \"beside.h\"\n#include_next <lim.h>\n#if BESIDE && IN_D1\nyes\n#endif\n"), "4 ");
    EXPECT_EQ(messages(), "");
}

TEST_F(IncludeNextTest, ClassicRunsKnowNoIncludeNext) {
    ctx.extended.modern = false;
    run("#include_next <lim.h>\n");
    EXPECT_EQ(messages(), "A.C 1: #include_next というプリプロセッサ文はありません\n");
}

// --- defined produced by an expansion ----------------------------------------

TEST_F(ModernTest, DefinedProducedByAnExpansion) {
    // As gcc -E -P has it: both groups are taken.
    EXPECT_EQ(kept("#define IS(x) defined(x)\n#define X IS(X)\n#if X\nx\n#endif\n"
                   "#define D defined\n#if D(X) && D X && !IS(NOPE)\nd\n#endif\n"),
              "4 8 ");
    EXPECT_EQ(messages(), "");
    // Classic: X is disabled while its own replacement is read.
    ctx.extended.modern = false;
    EXPECT_EQ(kept("#define IS(x) defined(x)\n#define X IS(X)\n#if X\nx\n#endif\n"), "");
}

// --- #if values ---------------------------------------------------------------

std::string bad_number(const std::string& text) { return "EXPR 1: " + text + " は不正な数です\n"; }

INSTANTIATE_TEST_SUITE_P(
    Values, ModernValueTest,
    ::testing::Values(
        // 64 bits, signed unless an operand is unsigned.
        ValueCase{"1 << 40", 1099511627776}, ValueCase{"2147483647 + 1", 2147483648},
        ValueCase{"0x7fffffffffffffff + 1 < 0", 1}, ValueCase{"-1 > 0u", 1}, ValueCase{"-1 > 0", 0},
        ValueCase{"18446744073709551615 == -1", 1}, ValueCase{"0xffffffffffffffff > 0", 1},
        ValueCase{"~0u == 18446744073709551615", 1}, ValueCase{"-1 / 2", 0}, ValueCase{"-1u / 2 > 0", 1},
        ValueCase{"(-9223372036854775807 - 1) / -1 < 0", 1}, ValueCase{"7 % -1", 0},
        // Shifts: the type of the left operand; a negative count shifts the
        // other way; all bits shifted out give 0, or -1 for a negative value.
        ValueCase{"-1 >> 63", -1}, ValueCase{"-1u >> 63", 1}, ValueCase{"1 << 64", 0}, ValueCase{"-8 >> 70", -1},
        ValueCase{"4 >> -1", 8}, ValueCase{"4 << -1", 2}, ValueCase{"1 << 1u", 2},
        // The conditional operator takes the type both branches convert to.
        ValueCase{"(1 ? -1 : 0u) > 0", 1}, ValueCase{"(1 ? -1 : 0) > 0", 0},
        // Comparisons and logical operators give a signed int.
        ValueCase{"(1u < 2) - 2 < 0", 1}, ValueCase{"(1u && 1) - 2 < 0", 1},
        // Integer constants.
        ValueCase{"0b101 + 0B11", 8}, ValueCase{"010 + 0x10 + 10", 34}, ValueCase{"12ULL + 1LL + 3lu + 2uLL", 18},
        ValueCase{"1.5 + 1", 0, bad_number("1.5")}, ValueCase{"08", 0, bad_number("08")},
        ValueCase{"1lL", 0, bad_number("1lL")}, ValueCase{"1uu", 0, bad_number("1uu")},
        ValueCase{"0x", 0, bad_number("0x")}, ValueCase{"0b2", 0, bad_number("0b2")},
        ValueCase{"0x1p-3", 0, bad_number("0x1p-3")},
        // Character constants as the host compiler values them.
        ValueCase{"'\\377' < 0", 1}, ValueCase{"'\\xff'", -1}, ValueCase{"'ab'", 0x6162},
        ValueCase{"'\\377\\377'", 0xFFFF}, ValueCase{"'\\x41'", 65}, ValueCase{"'\\e'", 27},
        ValueCase{"L'\\xffff'", 0xFFFF}, ValueCase{"L'\\xffffffff'", -1}, ValueCase{"u'x'", 'x'},
        ValueCase{"U'\\xffffffff' > 0", 1},
        ValueCase{"u8'a'", 0, "EXPR 1: #if または #elif 中の 'a' の近くに誤りがあります\n"}, ValueCase{"u'\\u00e9'", 0xE9},
        ValueCase{"L'\xc3\xa9'", 0xE9},
        // Digit separators are not C17: a quote starts a character constant.
        ValueCase{"1'000", 0, "EXPR 1: #if または #elif 中の '000 の近くに誤りがあります\n"}));

TEST_F(ModernTest, EvalWritesSixtyFourBitValues) {
    EXPECT_EQ(expand("", "__eval__(1 << 40) __eval__(-1u) __eval__(-5)"),
              not_found(3, "1099511627776 18446744073709551615 -5"));
}

// --- Names and numbers of C11 ------------------------------------------------

TEST_F(ModernTest, UniversalCharacterNamesAndUtf8InNames) {
    EXPECT_EQ(kept("#define caf\\u00e9 1\n#define na\xc3\xafve 2\n#define \\U0001F600x 3\n"
                   "#if caf\\u00e9 + na\xc3\xafve + \\U0001F600x == 6\nyes\n#endif\n"),
              "5 ");
    EXPECT_EQ(messages(), "");
    // Not a name: a backslash without four or eight hexadecimal digits.
    EXPECT_EQ(expand("", "a\\u12 \\q"), not_found(3, "a\\u12 \\q"));
}

TEST_F(ModernTest, LiteralsAreReadByteByByte) {
    // The UTF-8 arrow's last byte would lead a Shift-JIS pair and take the
    // closing quote along.
    const std::string line = "s = \"a\xe2\x86\x92\"; t = '\xe2\x86\x92';\n";
    EXPECT_EQ(run(line), "s = ; t = ;\n");
    ctx.extended.modern = false;
    EXPECT_EQ(run(line), "s = \n");
}

TEST_F(ModernTest, ClassicNamesStopAtTheBackslash) {
    ctx.extended.modern = false;
    EXPECT_EQ(kept("#define caf\\u00e9 1\n#ifdef caf\nyes\n#endif\n"), "3 ");
}

// --- Limits ----------------------------------------------------------------

TEST_F(ModernTest, NestingBeyondTheClassicLimits) {
    std::string ifs, endifs;
    for (int i = 0; i < 300; ++i) {
        ifs += "#if 1\n";
        endifs += "#endif\n";
    }
    // Thirty headers, each including the next.
    for (int i = 1; i < 30; ++i) file("H" + std::to_string(i) + ".H", "#include \"H" + std::to_string(i + 1) + ".H\"\n");
    file("H30.H", "#define DEEP 1\n");
    std::string chain;
    for (int i = 1; i < 100; ++i) chain += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "\n";
    EXPECT_EQ(kept(ifs + "#include \"H1.H\"\n" + chain + "#define M100 DEEP\n#if M1\nyes\n#endif\n" + endifs),
              std::to_string(300 + 1 + 100 + 2) + " ");
    EXPECT_EQ(messages(), "");
}

TEST_F(ModernTest, IncludeNestingIsGuardedAtTwoHundredFiles) {
    file("SELF.H", "#include \"SELF.H\"\n");
    EXPECT_EQ(kept("#include \"SELF.H\"\nint a;\n"), "2 ");
    EXPECT_EQ(messages(), "SELF.H 1: #include のネストが深すぎます\n");
    EXPECT_EQ(pp().include_list().size(), 200u) << "199 pushed, the 200th refused";
}

TEST_F(ModernTest, DefinitionsLargerThanTheClassicTextArea) {
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "a ";
    EXPECT_EQ(kept("#define BIG " + big + "\n#define THRICE(x) x x x\n#if THRICE(BIG) 1\n#endif\nint a;\n"), "5 ");
    EXPECT_EQ(messages(), "A.C 3: #if または #elif 中の a の近くに誤りがあります\n");
}

}  // namespace
}  // namespace quorix::test
