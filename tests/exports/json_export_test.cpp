// --json: the document of a run over the fixture project, checked against
// its JSON Schema (docs/quorix-run.schema.json) and field by field against
// what the sources hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "common/messages.hpp"
#include "exports_fixture.hpp"

namespace quorix::test {
namespace {

using Json = nlohmann::json;

// The tests written with TEST_F share one run of the program. GoogleTest builds a new object for
// each test, so the run and its parsed document are kept in static members, filled once before the
// first test and only read afterwards. A test that needs other options starts an ExportRun of its
// own in a plain TEST.
class JsonExport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new ExportRun({"--json=run.json"});
        // Throws when the text is not valid JSON, so a missing or broken document already shows
        // here, before a test looks at the exit status.
        doc_ = new Json(Json::parse(run_->file("run.json")));
    }
    static void TearDownTestSuite() {
        // Both deletes also hold when the parse above threw, since a null pointer may be deleted.
        delete doc_;
        delete run_;
    }

    // Through a const Json, operator[] cannot add a missing key, so a key asked for this way must
    // exist in the document.
    static const Json& doc() { return *doc_; }
    // The function of that name.
    static const Json& function(const std::string& name) {
        for (const Json& f : doc()["functions"])
            if (f["name"] == name) return f;
        // The result is a reference into the shared document, so an unknown name has nothing to
        // return; the exception fails the calling test.
        throw std::runtime_error("no function " + name);
    }
    static int id(const std::string& name) { return function(name)["id"].get<int>(); }

    static ExportRun* run_;
    static Json* doc_;
};

ExportRun* JsonExport::run_ = nullptr;
Json* JsonExport::doc_ = nullptr;

TEST_F(JsonExport, ValidAgainstItsSchema) {
    ASSERT_EQ(run_->status(), 0);
    // Debian's python3 with python3-jsonschema where it is installed.
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // A skip here means the schema was not checked at all; the field by field tests below still
    // run.
    if (!have_command(python)) GTEST_SKIP() << "python3 is not installed";
    const std::string command = python + " '" QUORIX_JSON_VALIDATOR "' '" QUORIX_JSON_SCHEMA "' '" +
                                run_->path("run.json").string() + "'";
    // On POSIX this is a wait status, not the exit code, hence the macros: an exit with 77 arrives
    // as 77 * 256 = 19712.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // The validator's exit code 77 stands for a missing module and skips the test; another nonzero
    // code fails it.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "python3 has no jsonschema module";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Asked for without any output letter, the export is all the run writes,
// and it holds everything the run can collect.
TEST_F(JsonExport, AloneItIsAllTheRunWrites) {
    std::vector<std::string> written;
    // Only names with a dot are compared, which leaves out the copied program, quorix.
    for (const auto& entry : std::filesystem::directory_iterator(run_->path("")))
        if (entry.path().filename().string().find('.') != std::string::npos) written.push_back(entry.path().filename());
    // A directory is iterated in no fixed order. Sorted by bytes, capitals come first, so
    // QUORIX.CFG leads the list.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"QUORIX.CFG", "inner.h", "main.c", "run.json", "util.c", "util.h"}));
}

TEST_F(JsonExport, HeadAndContents) {
    EXPECT_EQ(doc()["format"], "quorix-run");
    EXPECT_EQ(doc()["version"], 2);
    EXPECT_EQ(doc()["program"], Json::parse(R"({"name": "QUORIX", "version": "1.0"})"));
    // With no output letter to narrow the run, all four flags are true; compare the run with -t
    // below.
    EXPECT_EQ(doc()["contents"],
              Json::parse(R"({"functions": true, "identifiers": true, "includes": true, "conditionals": true})"));
}

TEST_F(JsonExport, Functions) {
    std::vector<std::string> names;
    for (const Json& f : doc()["functions"]) names.push_back(f["name"]);
    // Sorted by name, one entry each, with printf present because it is called, although no source
    // defines it.
    EXPECT_EQ(names, (std::vector<std::string>{"debug", "helper", "main", "printf", "setup", "twice"}));
    // An id is the position in this array: debug is 0, main 2, twice 5. The test of the calls
    // relies on it to index the functions.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(doc()["functions"][i]["id"], i);

    const Json& twice = function("twice");
    EXPECT_EQ(twice["file"], "main.c");
    EXPECT_EQ(twice["line"], 16);
    EXPECT_EQ(twice["name_line"], 16);
    EXPECT_EQ(twice["prototype"], Json::parse(R"({"file": "main.c", "line": 3, "name_line": 3})"));
    EXPECT_EQ(twice["file_local"], true);
    // Lines are 18 - 16 + 1 = 3. Complexity 2 is one plus the ?: operator. Three calls reach
    // twice, but fan_in is 2 because main counts once and twice itself is the other caller;
    // fan_out 1 is the recursive call.
    EXPECT_EQ(twice["definitions"], Json::parse(R"([{"file": "main.c", "line": 16, "name_line": 16, "file_local": true,
        "metrics": {"first_line": 16, "last_line": 18, "lines": 3, "statements": 1, "max_brace_depth": 0,
                    "parameters": 1, "complexity": 2, "fan_in": 2, "fan_out": 1, "max_if_depth": 0}}])"));
    const Json called_by = Json::array({Json{{"caller", id("main")}, {"file", "main.c"}, {"line", 6}},
                                        Json{{"caller", id("main")}, {"file", "main.c"}, {"line", 7}},
                                        Json{{"caller", id("twice")}, {"file", "main.c"}, {"line", 17}}});
    EXPECT_EQ(twice["called_by"], called_by);

    // Defined once, in the group the preprocessor kept.
    EXPECT_EQ(function("debug")["definitions"], Json::parse(R"([{"file": "main.c", "line": 14, "name_line": 14,
        "file_local": false, "metrics": {"first_line": 14, "last_line": 14, "lines": 1, "statements": 1,
                    "max_brace_depth": 0, "parameters": 0, "complexity": 1, "fan_in": 0, "fan_out": 0,
                    "max_if_depth": 0}}])"));
    // A function without a prototype of its own has none.
    EXPECT_TRUE(function("main")["prototype"].is_null());
    EXPECT_EQ(function("main")["file_local"], false);
    EXPECT_EQ(function("helper")["file_local"], true);
    // Never defined: no place.
    const Json& printf_entry = function("printf");
    // The keys stay in the entry with null values, so a reader finds the same fields for defined
    // and undefined functions.
    EXPECT_TRUE(printf_entry["file"].is_null());
    EXPECT_TRUE(printf_entry["line"].is_null());
    EXPECT_TRUE(printf_entry["definitions"].empty());
    EXPECT_TRUE(printf_entry["name_line"].is_null());
}

TEST_F(JsonExport, CallsInPlaceOrderWithTheirCallers) {
    std::vector<std::string> calls;
    // Each call is flattened to caller>callee@file:line/depth, so one comparison covers the order
    // and the fields together.
    for (const Json& c : doc()["calls"]) {
        const std::string caller = doc()["functions"][c["caller"].get<int>()]["name"];
        const std::string callee = doc()["functions"][c["callee"].get<int>()]["name"];
        calls.push_back(caller + ">" + callee + "@" + c["file"].get<std::string>() + ":" +
                        std::to_string(c["line"].get<int>()) + "/" + std::to_string(c["depth"].get<int>()));
    }
    // The depth is not the distance from main: helper is reached through setup, yet its call has
    // depth 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"main>setup@main.c:5/1", "main>twice@main.c:6/1",
                                               "main>twice@main.c:7/1", "main>printf@main.c:8/1",
                                               "twice>twice@main.c:17/1", "setup>helper@util.c:3/1"}));
}

TEST_F(JsonExport, SourcesWithIncludeTreesAndConditionalGroups) {
    const Json& sources = doc()["sources"];
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]["name"], "main.c");
    EXPECT_EQ(sources[0]["path"], "main.c");
    // The name is in capitals while found keeps the spelling on disk. A header that is not found
    // stays in the tree with null and no children.
    EXPECT_EQ(sources[0]["includes"], Json::parse(R"([
        {"name": "UTIL.H", "line": 1, "level": 1, "found": "util.h", "includes": [
            {"name": "INNER.H", "line": 1, "level": 2, "found": "inner.h", "includes": []}]},
        {"name": "MISSING.H", "line": 2, "level": 1, "found": null, "includes": []}])"));
    EXPECT_EQ(sources[0]["conditionals"], Json::parse(R"([{"line": 11, "level": 1, "branches": [13], "end": 15}])"));
    EXPECT_EQ(sources[1]["name"], "util.c");
    // An empty array means the groups were collected and there are none; null, as in the -t run
    // below, means they were not collected.
    EXPECT_EQ(sources[1]["conditionals"], Json::array());
}

TEST_F(JsonExport, IdentifiersWithTheirFilesAndLines) {
    std::map<std::string, Json> uses;
    for (const Json& i : doc()["identifiers"]) uses[i["name"]] = i["uses"];
    EXPECT_EQ(uses["n"], Json::parse(R"([{"file": "main.c", "lines": [3, 16, 17]}])"));
    EXPECT_EQ(uses["setup"], Json::parse(R"([{"file": "main.c", "lines": [5]}, {"file": "util.c", "lines": [2]}])"));
    EXPECT_EQ(uses["debug"], Json::parse(R"([{"file": "main.c", "lines": [14]}])"));
    // Uses count, because operator[] would insert the missing name.
    EXPECT_EQ(uses.count("return"), 0u);  // a keyword
}

// Only what the run collected: with -t alone no identifiers and no #if
// groups, and the document says so.
TEST(JsonExportContents, FollowTheOutputsAskedFor) {
    ExportRun run({"-t", "--json=run.json"});
    const Json doc = Json::parse(run.file("run.json"));
    EXPECT_EQ(doc["contents"],
              Json::parse(R"({"functions": true, "identifiers": false, "includes": true, "conditionals": false})"));
    EXPECT_TRUE(doc["identifiers"].empty());
    EXPECT_TRUE(doc["sources"][0]["conditionals"].is_null());
    // Counts the direct includes, util.h and missing.h; inner.h is nested below util.h.
    EXPECT_EQ(doc["sources"][0]["includes"].size(), 2u);
}

TEST(JsonExportFailure, FileThatCannotBeCreated) {
    // The fixture creates no such folder, so opening the file fails and the run ends with status
    // 1.
    ExportRun run({"--json=nofolder/run.json"});
    EXPECT_EQ(run.status(), 1);
    EXPECT_TRUE(run.console().ends_with(std::string(MessageTable[MSG_OUTPUT_OPEN]) + "：nofolder/run.json\n\n\x1b[>5l"))
        << run.console();
}

}  // namespace
}  // namespace quorix::test
