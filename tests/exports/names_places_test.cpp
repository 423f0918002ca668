// Names and places in the exports of a --modern run: the line of a
// definition's name across parameter lists spread over lines and
// old-style definitions, whole long names, two programs with one main,
// members (and their tags), typedefs, function-like macros, static
// through a macro and a
// prototype in an included header, checked in the JSON document, the tags
// file and the call graph of one run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "exports_fixture.hpp"

namespace quorix::test {
namespace {

using Json = nlohmann::json;

// The two names differ only from their 42nd character on, so cutting them at thirty bytes would
// make them one function.
const std::string LONG_ONE = "a_function_name_longer_than_thirty_bytes_one";
const std::string LONG_TWO = "a_function_name_longer_than_thirty_bytes_two";

// One run writes the JSON document, the tags file and the call graph, and the tests compare the
// three for the same definitions. The run is shared through static members and only read.
class NamesAndPlaces : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Each added source holds one case and is analysed together with the fixture's main.c and
        // util.c. The pattern *.c does not match hdr.h, which is reached only through the include
        // in hdr.c.
        run_ = new ExportRun(
            {"--modern", "--json=run.json", "--tags=tags", "--dot=calls.dot"},
            {{"lines.c", "int add(int a,\n        int b)\n{\n    return a + b;\n}\n"
                         "int old(a, b)\nint a;\nint b;\n{ return a; }\n"},
             {"long.c", "int " + LONG_ONE + "(void) { return 0; }\nint " + LONG_TWO + "(void) { return " + LONG_ONE +
                            "(); }\n"},
             {"tool.c", "int main(void) {\n    return 0;\n}\n"},
             {"members.c", "struct S { int count; };\nint count(struct S *s) {\n    return s->count + s[0].count;\n}\n"},
             {"types.c", "typedef int (*state)(int);\nint use(void) {\n    state (*p)(int);\n    return 0;\n}\n"},
             {"macros.c", "#define SQUARE(x) ((x) * (x))\n#define l_sinline static inline\n"
                          "l_sinline int sq(int v) {\n    return SQUARE(v);\n}\n"},
             {"hdr.h", "\nint from_header(int x);\n"},
             {"hdr.c", "#include \"hdr.h\"\nint from_header(int x) { return x; }\n"}});
        doc_ = new Json(Json::parse(run_->file("run.json")));
    }
    static void TearDownTestSuite() {
        delete doc_;
        delete run_;
    }
    static const Json& function(const std::string& name) {
        for (const Json& f : (*doc_)["functions"])
            if (f["name"] == name) return f;
        // A name expected to be absent must be asked for with has_function, since this throws.
        throw std::runtime_error("no function " + name);
    }
    static bool has_function(const std::string& name) {
        for (const Json& f : (*doc_)["functions"])
            if (f["name"] == name) return true;
        return false;
    }
    // The tag lines of a name, without the header lines.
    static std::vector<std::string> tags_of(const std::string& name) {
        std::vector<std::string> out;
        // The tab after the name keeps a longer name with the same beginning from matching. Lines
        // keep the order of the file, which the tests of main and count depend on.
        for (const std::string& line : lines_of(run_->file("tags")))
            if (line.starts_with(name + "\t")) out.push_back(line);
        return out;
    }

    static ExportRun* run_;
    static Json* doc_;
};
ExportRun* NamesAndPlaces::run_ = nullptr;
Json* NamesAndPlaces::doc_ = nullptr;

TEST_F(NamesAndPlaces, TheLineOfTheName) {
    ASSERT_EQ(run_->status(), 0) << run_->console();
    // The deciding character's line stays beside it (the figures of the
    // definition are another concern).
    Json add = function("add")["definitions"];
    ASSERT_EQ(add.size(), 1u);
    add[0].erase("metrics");
    EXPECT_EQ(add, Json::parse(R"([{"file": "lines.c", "line": 3, "name_line": 1,
                                                              "file_local": false}])"));
    EXPECT_EQ(function("old")["definitions"][0]["name_line"], 6);
    // Both the search pattern and the line field point at the line of the name, not at the brace.
    EXPECT_EQ(tags_of("add"), (std::vector<std::string>{"add\tlines.c\t/^int add(int a,$/;\"\tf\tline:1"}));
    EXPECT_EQ(tags_of("old"), (std::vector<std::string>{"old\tlines.c\t/^int old(a, b)$/;\"\tf\tline:6"}));
    EXPECT_NE(run_->file("calls.dot").find("[label=\"add\", tooltip=\"lines.c:1\"]"), std::string::npos);
}

TEST_F(NamesAndPlaces, LongNamesWhole) {
    EXPECT_TRUE(has_function(LONG_ONE));
    EXPECT_TRUE(has_function(LONG_TWO));
    // The one call is made from the body of the second long name; it must be credited to the
    // first.
    EXPECT_EQ(function(LONG_ONE)["called_by"].size(), 1u);
    EXPECT_EQ(tags_of(LONG_ONE).size(), 1u);
    EXPECT_NE(run_->file("calls.dot").find("[label=\"" + LONG_TWO + "\""), std::string::npos);
}

TEST_F(NamesAndPlaces, TwoProgramsTwoMains) {
    const Json& main = function("main");
    // The document keeps one entry for the name with two definitions in it, while the tags file
    // has a line and the graph a node for each.
    EXPECT_EQ(main["definitions"].size(), 2u);
    EXPECT_TRUE(main["prototype"].is_null());
    const std::vector<std::string> tags = tags_of("main");
    // Stops the test before the indexing below if a tag is missing.
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_TRUE(tags[0].starts_with("main\tmain.c\t"));
    EXPECT_TRUE(tags[1].starts_with("main\ttool.c\t"));
    const std::string dot = run_->file("calls.dot");
    EXPECT_NE(dot.find("[label=\"main\", tooltip=\"main.c:4\"]"), std::string::npos);
    EXPECT_NE(dot.find("[label=\"main\", tooltip=\"tool.c:1\"]"), std::string::npos);
}

TEST_F(NamesAndPlaces, MembersTypedefsAndMacrosAreNoCalls) {
    // Both s->count and s[0].count in the body name the member, so the function has no callers.
    EXPECT_TRUE(function("count")["called_by"].empty());
    // The declaration state (*p)(int) has the shape of a call, a name followed by parentheses, but
    // state is a typedef.
    EXPECT_FALSE(has_function("state"));
    EXPECT_FALSE(has_function("SQUARE"));
    EXPECT_EQ((*doc_)["macro_uses"], Json::parse(R"([{"name": "SQUARE", "caller": )" +
                                                 std::to_string(function("sq")["id"].get<int>()) +
                                                 R"(, "file": "macros.c", "line": 4}])"));
    // The letter after the pattern gives the kind: t for a typedef, d for a macro, s for a struct,
    // f for a function, m for a member.
    EXPECT_EQ(tags_of("state"),
              (std::vector<std::string>{"state\ttypes.c\t/^typedef int (*state)(int);$/;\"\tt\tline:1"}));
    EXPECT_EQ(tags_of("SQUARE"),
              (std::vector<std::string>{"SQUARE\tmacros.c\t/^#define SQUARE(x) ((x) * (x))$/;\"\td\tline:1"}));
    EXPECT_EQ(tags_of("S"), (std::vector<std::string>{"S\tmembers.c\t/^struct S { int count; };$/;\"\ts\tline:1"}));
    // The member and the function of one name: the function first, where
    // vim -t lands.
    EXPECT_EQ(tags_of("count"),
              (std::vector<std::string>{"count\tmembers.c\t/^int count(struct S *s) {$/;\"\tf\tline:2",
                                        "count\tmembers.c\t/^struct S { int count; };$/;\"\tm\tline:1"}));
    // This run has no --dot-all, so the macro must be absent; the last test covers the other case.
    EXPECT_EQ(run_->file("calls.dot").find("SQUARE"), std::string::npos);
}

TEST_F(NamesAndPlaces, StaticThroughAMacro) {
    // The word static reaches sq only through the expansion of l_sinline.
    EXPECT_EQ(function("sq")["file_local"], true);
    // The closing file: field marks the tag as local to its file, while the pattern keeps the line
    // as written, with the macro unexpanded, so that an editor can find it.
    EXPECT_EQ(tags_of("sq"),
              (std::vector<std::string>{"sq\tmacros.c\t/^l_sinline int sq(int v) {$/;\"\tf\tline:3\tfile:"}));
}

TEST_F(NamesAndPlaces, APrototypeInAnIncludedHeader) {
    EXPECT_EQ(function("from_header")["prototype"], Json::parse(R"({"file": "hdr.h", "line": 2, "name_line": 2})"));
}

// With --dot-all the macros used stand beside the functions.
TEST(NamesAndPlacesDot, MacrosWithDotAll) {
    ExportRun run({"--modern", "--dot=calls.dot", "--dot-all"},
                  {{"macros.c", "#define SQUARE(x) ((x) * (x))\nint sq(int v) {\n    return SQUARE(v);\n}\n"}});
    const std::string dot = run.file("calls.dot");
    // Macro nodes have ids beginning with m, apart from the f ids of functions.
    EXPECT_NE(dot.find("  m0 [label=\"SQUARE\", tooltip=\"macro\", shape=ellipse, style=dashed];\n"),
              std::string::npos)
        << dot;
    // The label counts the single use. The id of the calling node is left out of the search, since
    // it depends on the other functions in the run.
    EXPECT_NE(dot.find(" -> m0 [xlabel=\"1\"];\n"), std::string::npos) << dot;
}

}  // namespace
}  // namespace quorix::test
