#include "analysis/function_extraction.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "common/format.hpp"
#include "common/messages.hpp"
#include "support/test_support.hpp"

namespace quorix::analysis {
namespace {

struct ExtractionFixture : ::testing::Test {
    ExtractionFixture() {
        for (const char* w : {"int", "void", "char", "long", "return", "if", "while", "for", "sizeof", "static"})
            ctx.keywords.add(w);
    }

    // Writes text as the work file and extracts it as the source file name.
    void extract(const std::string& name, const std::string& text, FunctionTable& into) {
        test::write_file(dir.file("QUORIX.TMP"), text);
        extract_functions(ctx, scanner, into, names.emplace_back(name), dir.file("QUORIX.TMP"));
    }
    void extract(const std::string& name, const std::string& text) { extract(name, text, table); }

    // One line per record in run order: kind, name, file:line.
    static std::string records(const FunctionTable& of) {
        std::string out;
        for (const FunctionRecord& r : of.records())
            out += format("%d %s %s:%d\n", r.kind, r.entry->name.c_str(), r.file->c_str(), r.line);
        return out;
    }
    std::string records() const { return records(table); }

    // The entry's prototype place, definition place and comment.
    std::string entry(const std::string& name) const {
        const FunctionEntry* e = table.find_function_entry(name);
        if (e == nullptr) return "<none>";
        return format("%s:%d %s:%d [%s]", e->prototype_file->c_str(), e->prototype_line, e->definition_file->c_str(),
                      e->definition_line, e->comment.c_str());
    }

    test::TempDir dir;
    test::CaptureConsole console;
    RunContext ctx{console};
    Scanner scanner{ctx};
    FunctionTable table;
    std::deque<std::string> names;
};

TEST_F(ExtractionFixture, PrototypeThenDefinitionBecomesOneRecord) {
    extract("MAIN.C", "\n\nint f(void);\n\n\n\n\n\n\nint f(void) {\n}\n");
    EXPECT_EQ(records(), "0 f MAIN.C:10\n");
    EXPECT_EQ(entry("f"), "MAIN.C:3 MAIN.C:10 []");
    EXPECT_EQ(table.record_count(), 1);
    EXPECT_EQ(table.definition_count(), 1);
}

TEST_F(ExtractionFixture, DefinitionWithoutPrototypeTakesItsOwnPlaceAsPrototypePlace) {
    extract("A.C", "\n\n\n\n\n\nstatic int g(int a) { return a; }\n");
    EXPECT_EQ(records(), "0 g A.C:7\n");
    EXPECT_EQ(entry("g"), "A.C:7 A.C:7 []");
}

// A definition is file-local when its declaration begins with static, or
// when the function was prototyped static earlier in the same file; the
// word stands for its declaration up to the next ';' or closing '}'.
TEST_F(ExtractionFixture, DefinitionsDeclaredStaticAreFileLocal) {
    extract("A.C",
            "static int a(void) { return 0; }\n"
            "int b(void) { return 0; }\n"
            "static int c(void);\n"
            "int c(void) { return 0; }\n"
            "static int x;\n"
            "int d(void) { return 0; }\n"
            "static\nchar *\ne(p)\nchar *p;\n{ return p; }\n");
    extract("B.C", "static int f(void);\nint g(void) { return 0; }\n");
    extract("C.C", "int f(void) { return 0; }\n");
    std::string flags;
    for (const FunctionRecord& r : table.records())
        if (r.kind == KIND_DEFINITION) flags += r.entry->name + (r.file_local ? ":local " : ":global ");
    // f: B.C's prototype record became the definition of C.C.
    EXPECT_EQ(flags, "a:local b:global c:local d:global e:local f:global g:global ");
    EXPECT_TRUE(table.find_function_entry("a")->file_local);
    EXPECT_FALSE(table.find_function_entry("f")->file_local);  // its static prototype stands in another file
}

// With --modern a function declared static in a file is a function of
// that file: its own entry, with its own places, and every call in that
// file (also one before the definition) goes to it.  Calls from other files
// go to the run-wide function of the name.
TEST_F(ExtractionFixture, StaticFunctionsAreLocalToTheirFileWithModern) {
    ctx.extended.modern = true;
    extract("A.C",
            "int main(void) { helper(); return 0; }\n"
            "static int helper(void) { return 1; }\n");
    extract("B.C",
            "static int helper(void);\n"
            "int main(void) { return helper(); }\n"
            "int helper(void) { return 2; }\n");
    extract("C.C",
            "int helper(void) { return 3; }\n"
            "int use(void) { return helper(); }\n");
    extract("D.C", "int other(void) { return helper(); }\n");
    // Place, and which entry a record belongs to: the file it is local to,
    // or "run" for a function of the whole run.
    std::string out;
    for (const FunctionRecord& r : table.records())
        out += format("%d %s@%s %s:%d\n", r.kind, r.entry->name.c_str(),
                      r.entry->scope == nullptr ? "run" : r.entry->scope->c_str(), r.file->c_str(), r.line);
    EXPECT_EQ(out,
              "0 main@run A.C:1\n"
              "1 helper@A.C A.C:1\n"
              "0 helper@A.C A.C:2\n"
              // B.C's prototype record became its definition record.
              "0 helper@B.C B.C:3\n"
              "0 main@run B.C:2\n"
              "1 helper@B.C B.C:2\n"
              "0 helper@run C.C:1\n"
              "0 use@run C.C:2\n"
              "1 helper@run C.C:2\n"
              "0 other@run D.C:1\n"
              "1 helper@run D.C:1\n");
    const FunctionEntry* in_b = table.find_function_entry("helper", &names[1]);
    ASSERT_NE(in_b, nullptr);
    EXPECT_EQ(format("%s:%d %s:%d", in_b->prototype_file->c_str(), in_b->prototype_line,
                     in_b->definition_file->c_str(), in_b->definition_line),
              "B.C:1 B.C:3");
    EXPECT_EQ(entry("helper"), "C.C:1 C.C:1 []");
    EXPECT_EQ(table.definition_count(), 7);
}

TEST_F(ExtractionFixture, WithoutModernAllFunctionsOfANameAreOne) {
    extract("A.C", "static int helper(void) { return 1; }\n");
    extract("B.C", "static int helper(void) { return 2; }\n");
    EXPECT_EQ(records(), "0 helper A.C:1\n0 helper B.C:1\n");
    EXPECT_EQ(table.records().front().entry, table.records().back().entry);
    EXPECT_EQ(entry("helper"), "A.C:1 B.C:1 []");
}

TEST_F(ExtractionFixture, PlaceOfADefinitionIsTheLineOfItsDecidingCharacter) {
    // Old style: the letter of the parameter declaration decides.
    extract("A.C", "int f(a, b)\nint a;\n{\n}\n");
    // Parameter list over three lines: its line feeds count.
    extract("B.C", "int g(int a,\n      int b,\n      int c) {\n    h();\n}\n");
    EXPECT_EQ(records(), "0 f A.C:2\n0 g B.C:3\n1 h B.C:4\n");
}

TEST_F(ExtractionFixture, PrototypesAtTheOuterLevel) {
    extract("A.C",
            "int f(int), g(void);\n"
            "int f(char *);\n"      // a second prototype while the first waits: ignored
            "int x = k(1);\n"       // a call outside any body is a prototype
            "int f(int a) { }\n"
            "int f(int);\n");       // after the definition: a new prototype record
    EXPECT_EQ(records(), "0 f A.C:4\n-1 g ?:0\n-1 k ?:0\n-1 f ?:0\n");
    EXPECT_EQ(entry("f"), "A.C:5 A.C:4 []");
    EXPECT_EQ(entry("g"), "A.C:1 ?:0 []");
    EXPECT_EQ(entry("k"), "A.C:3 ?:0 []");
}

TEST_F(ExtractionFixture, CallsInABody) {
    extract("A.C",
            "void known(void);\n"
            "int main(void)\n"
            "{\n"
            "    if (x) while (y) { unknown(1, sizeof (int)); }\n"
            "    callback = known;\n"
            "    plain = value;\n"
            "    main  ();\n"
            "    tabbed\t();\n"
            "}\n");
    EXPECT_EQ(records(),
              "-1 known ?:0\n"
              "0 main A.C:3\n"
              "2 unknown A.C:4\n"
              "1 known A.C:5\n"
              "1 main A.C:7\n");
    EXPECT_EQ(entry("unknown"), "?:0 ?:0 []");
    EXPECT_EQ(table.find_function_entry("if"), nullptr);
    EXPECT_EQ(table.find_function_entry("tabbed"), nullptr) << "a tab before '(' is no call";
}

TEST_F(ExtractionFixture, NumbersInABodyArePassedOverWhole) {
    extract("A.C",
            "int f(void) { }\n"
            "int x1f(void) { }\n"
            "int main(void)\n"
            "{\n"
            "    a = 2.0f + 1.f + 0x1f + 10UL + 1e+5f + 0x1p-3f + .5f;\n"
            "    b = 3 f;\n"
            "}\n");
    // Only the f that stands apart is a call.
    EXPECT_EQ(records(), "0 f A.C:1\n0 x1f A.C:2\n0 main A.C:4\n1 f A.C:6\n");
}

TEST_F(ExtractionFixture, AttributesAfterTheParameterListNeverDecide) {
    // The words are keywords, as in the shipped configuration, so the outer
    // loop does not take them for names when it reads them again.
    for (const char* w : {"__attribute__", "__attribute", "__asm__", "__asm", "asm", "__declspec"})
        ctx.keywords.add(w);
    // Each declaration is followed by a definition of main that calls die.
    struct Case {
        const char* declaration;
        const char* records;
    } cases[] = {
        {"int die(const char *) __attribute__((noreturn));", "-1 die ?:0\n0 main A.C:2\n1 die A.C:2\n"},
        {"int die(void) __attribute ((noreturn, cold));", "-1 die ?:0\n0 main A.C:2\n1 die A.C:2\n"},
        {"int die(void) __attribute__((a)) __attribute__((b)), other(void);",
         "-1 die ?:0\n-1 other ?:0\n0 main A.C:2\n1 die A.C:2\n"},
        {"int die(void)\n  __attribute__\n  ((noreturn))\n;", "-1 die ?:0\n0 main A.C:5\n1 die A.C:5\n"},
        {"int die(void) __asm__(x);", "-1 die ?:0\n0 main A.C:2\n1 die A.C:2\n"},
        {"int die(void) __asm (x);", "-1 die ?:0\n0 main A.C:2\n1 die A.C:2\n"},
        {"int die(void) asm (x);", "-1 die ?:0\n0 main A.C:2\n1 die A.C:2\n"},
        {"int die(void) __declspec(noreturn);", "-1 die ?:0\n0 main A.C:2\n1 die A.C:2\n"},
        // Such a word without '(', or any other word, decides as before:
        // die is a definition and main's body is read as its body too.
        {"int die(void) __attribute__;", "0 die A.C:1\n1 die A.C:2\n0 main A.C:2\n1 die A.C:2\n"},
        {"int die(void) __attributes__((x));",
         "0 die A.C:1\n1 die A.C:2\n-1 __attributes__ ?:0\n0 main A.C:2\n1 die A.C:2\n"},
    };
    for (const Case& c : cases) {
        FunctionTable fresh;
        extract("A.C", std::string(c.declaration) + "\nint main(void) { die(); }\n", fresh);
        EXPECT_EQ(records(fresh), c.records) << c.declaration;
    }
    FunctionTable fresh;
    extract("A.C", "int die(void) __attribute__((noreturn));\n\nint die(void) { }\n", fresh);
    EXPECT_EQ(entry("die"), "<none>");
    const FunctionEntry* die = fresh.find_function_entry("die");
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->prototype_line, 1) << "the prototype's place is the line of its ';'";
    EXPECT_EQ(die->definition_line, 3);
}

TEST_F(ExtractionFixture, StrayClosingBraceStopsCandidates) {
    extract("A.C", "int f(void) { }\n}\nint g(void) { }\n");
    EXPECT_EQ(records(), "0 f A.C:1\n");
}

TEST_F(ExtractionFixture, SignalStyleDeclarationTakesTheNextBlockAsItsBody) {
    extract("A.C",
            "int (*signal(int, void (*)(int)))(int);\n"
            "int main(void)\n"
            "{\n"
            "    g();\n"
            "}\n");
    EXPECT_EQ(records(), "0 signal A.C:1\n1 g A.C:4\n0 main A.C:3\n1 g A.C:4\n");
}

TEST_F(ExtractionFixture, LongNamesAreHeldInTheirCutForm) {
    const std::string name(40, 'n');
    extract("A.C", "int " + name + "(void) { " + name + "(); }\n");
    const std::string held = std::string(30, 'n') + "#";
    EXPECT_EQ(records(), "0 " + held + " A.C:1\n1 " + held + " A.C:1\n");
}

TEST_F(ExtractionFixture, CommentLinesNeverDecide) {
    // The comment line between the list and the brace would otherwise make
    // its first letter the deciding character.
    extract("A.C", "int f(void)\n#words here\n{\n}\nint g(int a\n#note ; ,\n);\n");
    EXPECT_EQ(records(), "0 f A.C:3\n-1 g ?:0\n");
    EXPECT_EQ(entry("g"), "A.C:7 ?:0 []");
}

TEST_F(ExtractionFixture, FileEndingInsideAFunctionKeepsWhatWasFound) {
    struct Case {
        const char* text;
        const char* records;
    } cases[] = {
        {"int f(void) { }\nint g(int a,", "0 f A.C:1\n"},
        {"int f(void) { }\nint g(int a)", "0 f A.C:1\n"},
        {"int f(void) { }\nint g(a) int a;", "0 f A.C:1\n0 g A.C:2\n"},
        {"int f(void) { }\nint g(void) { h();", "0 f A.C:1\n0 g A.C:2\n1 h A.C:2\n"},
    };
    for (const Case& c : cases) {
        FunctionTable fresh;
        extract("A.C", c.text, fresh);
        EXPECT_EQ(records(fresh), c.records) << c.text;
    }
}

TEST_F(ExtractionFixture, CommentsAttachedWithTheCommentOption) {
    ctx.options.mode_flags |= MODE_COMMENTS;
    extract("A.C",
            "#first function\n"
            "int f(void) { }\n"
            "#dropped by the new entry\n"
            "int p(void);\n"
            "int p(void) { }\n"
            "int g(void)\n"
            "{\n"
            "#inside g\n"
            "}\n"
            "int h(void) { }\n"
            "#carried to the next file\n");
    extract("B.C", "int k(void) { }\n");
    EXPECT_EQ(entry("f"), "A.C:2 A.C:2 [first function]");
    EXPECT_EQ(entry("p"), "A.C:4 A.C:5 []");
    EXPECT_EQ(entry("g"), "A.C:7 A.C:7 []");
    EXPECT_EQ(entry("h"), "A.C:10 A.C:10 [inside g]");
    EXPECT_EQ(entry("k"), "B.C:1 B.C:1 [carried to the next file]");
}

TEST_F(ExtractionFixture, CodeAfterTheCommentEndMarkIsCode) {
    ctx.options.mode_flags |= MODE_COMMENTS;
    extract("A.C",
            "int t[] = {\n"
            "#0\xFF {0, a},\n"
            "#1\xFF {1, b}};\n"
            "#first\xFF int f(void) { g(); }\n"
            "int h(void) { f(); }\n");
    EXPECT_EQ(records(), "0 f A.C:4\n1 g A.C:4\n0 h A.C:5\n1 f A.C:5\n");
    EXPECT_EQ(entry("f"), "A.C:4 A.C:4 [first]");
}

TEST_F(ExtractionFixture, CommentsStayEmptyWithoutTheOption) {
    extract("A.C", "#first function\nint f(void) { }\n");
    EXPECT_EQ(entry("f"), "A.C:2 A.C:2 []");
    EXPECT_EQ(scanner.pending_comment, "");
}

TEST_F(ExtractionFixture, MissingWorkFileEndsTheRun) {
    const std::string file = "A.C";
    EXPECT_EQ(test::fatal_text_of([&] { extract_functions(ctx, scanner, table, file, dir.file("NONE.TMP")); }),
              MessageTable[MSG_WORK_FILE]);
}

}  // namespace
}  // namespace quorix::analysis

namespace quorix::analysis {
namespace {

// --modern: the definitions today's C holds, as ctags finds them without
// preprocessing.  Each case is a work file (the preprocessor has taken the
// string literals out) and the definitions and prototypes it holds, as
// "name@line" at the line of the name; macros is what the preprocessing
// told of function-like macros; each case is also read as if the header
// that defines them were missing, and its definitions hold all the same.
struct ModernCase {
    const char* title;
    const char* text;
    const char* definitions;
    const char* prototypes;
    std::vector<const char*> macros;
};

class ModernDefinitions : public ExtractionFixture, public ::testing::WithParamInterface<ModernCase> {
protected:
    ModernDefinitions() {
        ctx.extended.modern = true;
        for (const char* w : {"extern", "typedef", "struct", "bool", "int"}) ctx.keywords.add(w);
    }
    // The definitions and the prototypes of the run as "name@line ...".
    static std::pair<std::string, std::string> found(const FunctionTable& run) {
        std::string definitions, prototypes;
        for (const FunctionRecord& r : run.records()) {
            std::string& into = r.kind == KIND_DEFINITION ? definitions : prototypes;
            if (r.kind > KIND_DEFINITION) continue;
            const int line = r.kind == KIND_DEFINITION ? r.name_line : r.entry->prototype_name_line;
            into += (into.empty() ? "" : " ") + r.entry->name + "@" + std::to_string(line);
        }
        return {definitions, prototypes};
    }
};

TEST_P(ModernDefinitions, AsTheTextHoldsThem) {
    const ModernCase& c = GetParam();
    for (const bool known : {false, true}) {
        SCOPED_TRACE(known ? "macros known" : "macros unknown");
        MacroFacts facts;
        if (known)
            for (const char* m : c.macros) facts.define(m, 0, true, "", false);
        FunctionTable run;
        test::write_file(dir.file("QUORIX.TMP"), c.text);
        extract_functions(ctx, scanner, run, names.emplace_back("a.c"), dir.file("QUORIX.TMP"), facts);
        EXPECT_EQ(found(run).first, c.definitions) << c.title;
        // Where the macro is unknown, the text before it may read as its
        // prototype (ACPI_MODULE_NAME() static int x;): never a definition.
        if (known) {
            EXPECT_EQ(found(run).second, c.prototypes) << c.title;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModernDefinitions,
    ::testing::Values(
        ModernCase{"a macro before the declaration", "SEC() int handler(void) { return 0; }\n", "handler@1", "",
                   {"SEC"}},
        ModernCase{"an attribute macro after the parameters",
                   "static int lockit(int *l) __acquires(l) { return 0; }\n", "lockit@1", "", {"__acquires"}},
        ModernCase{"an attribute word before the ';'", "extern int kf(int) __ksym;\n", "", "kf@1", {}},
        ModernCase{"a parameter that is a function pointer", "int cb(bool (*fn)(int), int v) { return v; }\n",
                   "cb@1", "", {}},
        ModernCase{"a line feed before the parameters", "int nl\n(void) { return 0; }\n", "nl@1", "", {}},
        ModernCase{"a macro then a declaration", "ACPI_MODULE_NAME()\nstatic int x;\nint f(void) { }\n", "f@3",
                   "", {"ACPI_MODULE_NAME"}},
        ModernCase{"a macro then a type's definition",
                   "ACPI_MODULE_NAME()\ntypedef struct h {\n  int n;\n} H;\nX()\nstruct t { int a; };\n"
                   "int f(void) { }\n",
                   "f@7", "", {"ACPI_MODULE_NAME", "X"}},
        ModernCase{"a macro use whose arguments hold an assignment",
                   "OP(xor, ^=)\n#undef OP\nint xchg(int *v, int n)\n{\n}\n", "xchg@3", "", {"OP"}},
        ModernCase{"macro uses at the end of the file", "int f(void) { }\nmodule_init(a)\nmodule_exit(b)\n", "f@1",
                   "", {"module_init", "module_exit"}},
        ModernCase{"an attribute with numbers", "static char * __printf(7, 8)\nmake(const char *fmt, ...)\n{ }\n",
                   "make@2", "", {"__printf"}},
        ModernCase{"an attribute group before the name",
                   "void __attribute__ ((__section__ ()))\nstub(int sig)\n{\n}\n", "stub@2", "", {}},
        ModernCase{"a function returning a function pointer", "int (*signal(int s, void (*h)(int)))(int);\n", "",
                   "signal@1", {}},
        ModernCase{"parameters over two lines", "int add(int a,\n        int b)\n{\n    return a + b;\n}\n",
                   "add@1", "", {}},
        ModernCase{"an old-style definition", "int kr(a, b)\nint a;\nchar *b;\n{ return a; }\n", "kr@1", "", {}},
        ModernCase{"two declarators", "int f(int), g(void);\n", "", "f@1 g@1", {}},
        ModernCase{"a typedef of a function pointer", "typedef state (*fn)(int);\nint g(void) { state s; }\n",
                   "g@2", "", {}},
        ModernCase{"a call in an initializer", "int x = f(1);\nint g(void) { }\n", "g@2", "", {}},
        ModernCase{"an initialized macro declaration", "DEFINE_PER_CPU(int, x) = { 0 };\nint g(void) { }\n",
                   "g@2", "DEFINE_PER_CPU@1", {}},
        ModernCase{"names in parentheses",
                   "int (paren)(int x) { return x; }\nstate *(newstate) (void);\n"
                   "static u32 (\n  get\n)\n(void) { }\nint (*fp)(int);\n",
                   "paren@1 get@4", "newstate@2", {}},
        ModernCase{"a name in parentheses after a type or not",
                   "static int HANDLER(M)(struct b *attrs)\n{\n}\nAPI num (check)(state *L);\n", "HANDLER@1",
                   "check@4", {}},
        ModernCase{"a macro use before a name in parentheses", "DECLARE(x)(y);\nint (z)(void) { }\n", "z@2", "",
                   {"DECLARE"}},
        ModernCase{"attribute macros with expressions before the name",
                   "static void __releases(t->lock) __acquires(&t->lock)\nrel(struct k *k)\n{\n}\n", "rel@2", "",
                   {"__releases", "__acquires"}},
        ModernCase{"an attribute macro naming a lock before the name",
                   "static void __acquires(q)\nstop(struct s *s, int t)\n{\n}\nint kr(a) __cold(b) { }\n",
                   "stop@2 kr@5", "", {"__acquires", "__cold"}},
        ModernCase{"an initializer whose end is left out",
                   "static enum { A, B } mode __ro_after_init =\n\nstatic int setup(char *s)\n{\n}\n", "setup@3",
                   "", {}},
        ModernCase{"a call in parentheses in an initializer", "int v = (f)(1);\ntypedef int (t)(int);\n", "", "",
                   {}}),
    [](const ::testing::TestParamInfo<ModernCase>& info) {
        std::string name;
        for (const char* p = info.param.title; *p != '\0'; ++p) name += std::isalnum(*p) ? *p : '_';
        return name;
    });

}  // namespace
}  // namespace quorix::analysis
