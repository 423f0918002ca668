// The figures of small functions, counted by hand from docs/metrics.md, as
// the extraction's walk feeds the counter (the text is a work file: no
// comments, literals or directives).
#include <gtest/gtest.h>

#include <deque>

#include "analysis/function_extraction.hpp"
#include "metrics/body_counter.hpp"
#include "metrics/coupling.hpp"
#include "platform/input_file.hpp"
#include "support/test_support.hpp"

namespace quorix::metrics {
namespace {

// The part of a record that the table of hand-counted functions checks. Rows and figures() fill it
// by position, so a change in the member order must be made in both.
struct Figures {
    int first_line, last_line, statements, max_depth, parameters, complexity, fan_out;
    bool operator==(const Figures&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison names each figure
// instead of dumping bytes.
void PrintTo(const Figures& f, std::ostream* os) {
    *os << "{first " << f.first_line << ", last " << f.last_line << ", statements " << f.statements << ", depth "
        << f.max_depth << ", parameters " << f.parameters << ", complexity " << f.complexity << ", fan-out "
        << f.fan_out << "}";
}

// Each test gets a new fixture, but the calls of count() within one test share its context,
// scanner and function table.
struct MetricsFixture : ::testing::Test {
    MetricsFixture() {
        // Members are built before this body runs, so the scanner already exists here; the words
        // only have to be in place before a test walks its first text.
        for (const char* w : {"int", "void", "char", "long", "return", "if", "else", "while", "for", "do", "switch",
                              "case", "default", "break", "sizeof", "static", "struct", "const"})
            ctx.keywords.add(w);
    }

    // The records of text, walked as the work file of name.
    MetricsList count(const std::string& text, const ConditionalGroups* groups = nullptr,
                      const std::string& name = "A.C") {
        // Every call uses the same work file path, so one text must be fully walked before the
        // next is written. The records carry name, not this path.
        test::write_file(dir.file("QUORIX.TMP"), text);
        MetricsList out;
        // The counter fills out while the extraction walks the text, so out has its records only
        // once the next call returns.
        BodyCounter counter(name, groups, out);
        analysis::extract_functions(ctx, scanner, table, names.emplace_back(name), dir.file("QUORIX.TMP"), {}, {}, &counter);
        return out;
    }

    // Leaves out the name, fan-in, file-local flag and #if depth, which the tests check on the
    // record itself.
    static Figures figures(const FunctionMetrics& m) {
        return {m.first_line, m.last_line, m.statements, m.max_depth, m.parameters, m.complexity, m.fan_out};
    }

    test::TempDir dir;
    test::CaptureConsole console;
    // Built from console, and scanner is built from it in turn, so these three must stay declared
    // in this order.
    RunContext ctx{console};
    analysis::Scanner scanner{ctx};
    analysis::FunctionTable table;
    // A deque, because adding at its end leaves references to earlier names valid; a vector could
    // move them when it grows.
    std::deque<std::string> names;
};

struct Row {
    const char* what;
    const char* text;  // one function
    Figures expected;
};

// Complexity starts at 1. The switch row reaches 4 through its three case labels, with nothing
// added for switch or default; the ternary row does so through &&, || and ?. The body's own braces
// are depth 0, so the if, while and bare block of "nested blocks" give 3. Fan-out counts distinct
// names: g, g and h make 2.
const Row ROWS[] = {
    {"empty body", "void f(void) {}\n", {1, 1, 0, 0, 0, 1, 0}},
    {"empty list", "int f()\n{\n}\n", {1, 3, 0, 0, 0, 1, 0}},
    {"return type on its own line", "static int\nf(int a, char *b)\n{\n    return a;\n}\n", {1, 5, 1, 0, 2, 1, 0}},
    {"if and else if", "int f(int a) {\n if (a) a = 1;\n else if (a > 2) a = 2;\n else a = 3;\n return a;\n}\n",
     {1, 6, 4, 0, 1, 3, 0}},
    {"for header semicolons are no statements", "void f(int n) {\n int i;\n for (i = 0; i < n; i++) g(i);\n}\n",
     {1, 4, 2, 0, 1, 2, 1}},
    {"while and do while", "void f(int n) {\n while (n) n--;\n do { n++; } while (n < 3);\n}\n",
     {1, 4, 3, 1, 1, 3, 0}},
    {"case fall-through counts each case",
     "int f(int c) {\n switch (c) {\n case 1:\n case 2:\n  return 1;\n case 3:\n  break;\n default:\n  return 0;\n }\n"
     " return 2;\n}\n",
     {1, 12, 4, 1, 1, 4, 0}},
    {"&& || and the ternary", "int f(int a, int b) {\n return (a && b) || (a ? b : !b);\n}\n", {1, 3, 1, 0, 2, 4, 0}},
    {"& and | are no branches", "int f(int a, int b) { return a & b | a &= b; }\n", {1, 1, 1, 0, 2, 1, 0}},
    {"nested blocks", "void f(void) {\n if (x) {\n  while (y) {\n   { z(); }\n  }\n }\n}\n", {1, 7, 1, 3, 0, 3, 1}},
    {"K&R definition", "long\nf(a, b, c)\n int a; char *b;\n long c;\n{\n return a + c;\n}\n",
     {1, 7, 1, 0, 3, 1, 0}},
    {"variadic list", "int f(const char *fmt, ...) { return g(fmt) + g(fmt) + h(); }\n", {1, 1, 1, 0, 1, 1, 2}},
    {"function pointer parameter", "void f(int (*cb)(int, int), void *p) { cb(1, 2); }\n", {1, 1, 1, 0, 2, 1, 1}},
    {"words that only look like branches", "void f(void) { iff(); fork(); whilst = casement; }\n",
     {1, 1, 3, 0, 0, 1, 2}},
    {"struct inside a body", "void f(void) {\n struct { int a; int b; } s;\n s.a = 1;\n}\n", {1, 4, 4, 1, 0, 1, 0}},
    {"numbers with letters", "int f(void) { return 0x1f ? 10UL : 2.0f; }\n", {1, 1, 1, 0, 0, 2, 0}},
};

TEST_F(MetricsFixture, HandCountedFunctions) {
    for (const Row& row : ROWS) {
        SCOPED_TRACE(row.what);
        const MetricsList out = count(row.text);
        // Stops the test before out[0] is read from an empty list.
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(figures(out[0]), row.expected);
        EXPECT_EQ(out[0].name, "f");
        EXPECT_EQ(out[0].lines, out[0].last_line - out[0].first_line + 1);
    }
}

TEST_F(MetricsFixture, DefinitionOrderLinesAndFileLocal) {
    const MetricsList out = count("int a;\nstatic\nint\nf(void)\n{\n}\nint g(void);\nint g(void) { f(); }\n");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].name, "f");
    EXPECT_EQ(out[0].first_line, 2);  // static, the declaration's first name
    EXPECT_EQ(out[0].line, 5);        // the '{' decides, as the definition report says
    EXPECT_TRUE(out[0].file_local);
    EXPECT_EQ(out[1].name, "g");
    EXPECT_EQ(out[1].first_line, 8);  // the prototype's declaration ended at its ';'
    EXPECT_FALSE(out[1].file_local);
}

TEST_F(MetricsFixture, IfNestingOpenedInsideTheDefinition) {
    // Lines 2-12 hold the function; the group of line 1 is around it.
    const ConditionalGroups groups = {{1, 1, {}, 14}, {3, 2, {5}, 9}, {4, 3, {}, 6}, {7, 3, {}, 8}, {10, 2, {}, 11}};
    const MetricsList out = count("\nvoid f(void) {\n\n\n\n\n\n\n\n\n\n}\n", &groups);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].max_if_depth, 2);
    EXPECT_EQ(deepest_if_nesting(groups, 1, 14), 3);
    EXPECT_EQ(deepest_if_nesting(groups, 10, 12), 1);
    EXPECT_EQ(deepest_if_nesting(groups, 12, 13), 0);
    // A group the file never closes stays open to the end.
    EXPECT_EQ(deepest_if_nesting({{2, 1, {}, 0}, {5, 2, {}, 6}}, 1, 9), 2);
}

TEST_F(MetricsFixture, FanInCountsDistinctCallers) {
    MetricsList run = count(
        "int leaf(int n) { return n; }\n"
        "int mid(int n) { return leaf(n) + leaf(n); }\n"
        "int top(int n) { return mid(n) + leaf(n) + top(n - 1); }\n");
    // Fan-in needs the records of all callers together, so it is completed after the walk. The two
    // calls of leaf in mid count as one caller.
    complete_fan_in(run);
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[0].fan_in, 2);  // mid and top
    EXPECT_EQ(run[1].fan_in, 1);
    EXPECT_EQ(run[2].fan_in, 1);  // top calls itself
    EXPECT_EQ(run[2].fan_out, 3);
}

TEST_F(MetricsFixture, ModernKeepsFileLocalFunctionsApart) {
    // Set before the first count(), since the walks and the records they make depend on this
    // context.
    ctx.extended.modern = true;
    MetricsList run = count("static int h(void) { return 0; }\nint a(void) { return h(); }\n", nullptr, "A.C");
    MetricsList b = count("static int h(void) { return 1; }\nint c(void) { return h() + h(); }\n", nullptr, "B.C");
    MetricsList d = count("int h(void);\nint e(void) { return h(); }\n", nullptr, "C.C");
    // The order of joining fixes the indexes below: h and a of A.C, h and c of B.C, then e. The
    // prototype in C.C adds no record, so there are five.
    run.insert(run.end(), b.begin(), b.end());
    run.insert(run.end(), d.begin(), d.end());
    complete_fan_in(run);
    ASSERT_EQ(run.size(), 5u);
    EXPECT_TRUE(run[0].own_scope);
    EXPECT_EQ(run[0].fan_in, 1);  // a alone: c calls B.C's own h, e a run-wide h
    // c calls this h twice but is one caller.
    EXPECT_EQ(run[2].fan_in, 1);
}

TEST_F(MetricsFixture, WalkedAheadCompletedInFileOrder) {
    // Each file is walked on its own (the second first, as a worker may);
    // taken into the table in file order, a function of the earlier file
    // is a call without '(' and a static prototype makes its definition
    // local.
    const std::string first = "int known(void) { return 0; }\n";
    const std::string second = "static int s(void);\nint s(void) { int (*p)(void) = known; return p() + s(); }\n"
                               "int t(void) { return known; }\nint cut(void) {";
    // Walks without the function table, so nothing known from another file can affect the result.
    // The input is opened and used within one call, before the next call rewrites the shared path.
    auto walk = [&](const std::string& text, MetricsList& out, const std::string& name) {
        test::write_file(dir.file("QUORIX.TMP"), text);
        auto in = platform::InputFile::open(dir.file("QUORIX.TMP"));
        BodyCounter counter(name, nullptr, out);
        return analysis::find_functions(ctx, *in, {}, &counter);
    };
    MetricsList a, b;
    const analysis::FileFunctions found_b = walk(second, b, "B.C");
    const analysis::FileFunctions found_a = walk(first, a, "A.C");
    ASSERT_EQ(b.size(), 3u);  // cut runs to the end of the file
    // The walk alone leaves the callees empty; add_functions fills them in.
    EXPECT_TRUE(b[0].callees.empty());
    // A.C must go in first: known has to be in the table when B.C is completed, or its bare uses
    // there would not count as calls. Each list is completed in place.
    analysis::add_functions(ctx, table, found_a, names.emplace_back("A.C"), scanner.pending_comment, {}, a);
    analysis::add_functions(ctx, table, found_b, names.emplace_back("B.C"), scanner.pending_comment, {}, b);
    EXPECT_EQ(b[0].name, "s");
    EXPECT_TRUE(b[0].file_local);
    EXPECT_EQ(b[0].fan_out, 3);  // known, p and s
    EXPECT_EQ(b[1].name, "t");
    EXPECT_FALSE(b[1].file_local);
    // t only returns the name known, without calling it, and that still makes one callee.
    ASSERT_EQ(b[1].callees.size(), 1u);
    EXPECT_EQ(b[1].callees[0].name, "known");
    EXPECT_EQ(b[2].name, "cut");
    EXPECT_EQ(b[2].fan_out, 0);
}

}  // namespace
}  // namespace quorix::metrics
