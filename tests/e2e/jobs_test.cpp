// A run with many jobs writes every byte a run with one job writes: the
// console, the exit status and every file it leaves (the work file of a
// failed run included), also when a source fails.  Each run is made twice in
// the same folder from the same start, once with --jobs=1 and once with
// --jobs=8, and everything the two leave is compared: every end-to-end
// case, and a generated tree of 40 sources run through each way of naming
// sources with every output, failing in its 7th source in each way a source
// can fail, and reading what earlier sources of the run wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e_cases.hpp"
#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {
namespace {

// What a run leaves: its status, its console, and every file and folder of
// its folder (a folder as "name/", with no bytes).
struct RunOutcome {
    int status = -1;
    std::string console;
    std::map<std::string, std::string> files;
};

std::map<std::string, std::string> contents_of(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(entry.path(), dir).string();
        if (entry.is_directory())
            files[rel + "/"] = "";
        else if (entry.is_regular_file() && rel != "quorix")
            files[rel] = read_file(entry.path());
    }
    return files;
}

// Sets up the run folder dir and returns what the run is given.
using SetUp = std::function<CaseRun(const fs::path& dir)>;

// Empties dir, sets it up, runs the program with jobs in front of the
// arguments and takes what it leaves.
RunOutcome run_with_jobs(const fs::path& dir, const std::string& jobs, const SetUp& set_up) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    CaseRun run = set_up(dir);
    run.args.insert(run.args.begin(), jobs);
    RunResult result = run_program(dir, run.args, run.env);
    return RunOutcome{result.status, result.console, contents_of(dir)};
}

// Runs with one job and with eight in the same folder, expects the same
// outcome and returns the one of the run with one job.
RunOutcome expect_same_with_one_and_eight_jobs(const SetUp& set_up) {
    TempDir dir;
    const RunOutcome one = run_with_jobs(dir.path(), "--jobs=1", set_up);
    const RunOutcome many = run_with_jobs(dir.path(), "--jobs=8", set_up);
    EXPECT_EQ(one.status, many.status);
    EXPECT_TRUE(one.console == many.console) << "console: " << describe_difference(one.console, many.console);
    for (const auto& [name, bytes] : one.files) {
        auto other = many.files.find(name);
        if (other == many.files.end())
            ADD_FAILURE() << name << " is left by --jobs=1 only";
        else
            EXPECT_TRUE(bytes == other->second) << name << ": " << describe_difference(bytes, other->second);
    }
    for (const auto& entry : many.files)
        if (!one.files.contains(entry.first)) ADD_FAILURE() << entry.first << " is left by --jobs=8 only";
    return one;
}

// ---------------------------------------------------------------------------
// Every end-to-end case.

std::vector<std::string> cases_with_arguments() {
    std::vector<std::string> names;
    // A run without arguments shows the help; an argument in front would change that.
    for (const std::string& name : case_names())
        if (!lines_of(read_file(case_args_file(name))).empty()) names.push_back(name);
    return names;
}

class EveryCase : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryCase, SameBytesWithOneJobAndWithEight) {
    const std::string name = GetParam();
    expect_same_with_one_and_eight_jobs([&name](const fs::path& dir) { return set_up_case(name, dir); });
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryCase, ::testing::ValuesIn(cases_with_arguments()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return quorix::test::case_test_name(info.param); });

// ---------------------------------------------------------------------------
// A tree of 40 sources: src/core, src/net and src/util, two of them named
// util.c, each including a header found through --include-dir, with an #if
// that the header's macro decides, comments before its functions (-c) and
// calls into the next source.

constexpr int SOURCE_COUNT = 40;

std::string two_digits(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

// The folder and name of source k (1 to 40).
std::string source_path(int k) {
    static const char* const folders[] = {"core", "net", "util"};
    const std::string name = k == 20 || k == 33 ? "util.c" : "f" + two_digits(k) + ".c";
    return std::string(folders[k % 3]) + "/" + name;
}

std::string header_text() {
    std::string text = "#ifndef COMMON_H\n#define COMMON_H\n#define DEPTH 3\n#define TWICE(x) ((x) * 2)\n"
                       "struct item {\n    int key;\n    struct item *next;\n};\nextern int shared_counter;\n";
    for (int k = 1; k <= SOURCE_COUNT; ++k) text += "int f" + two_digits(k) + "_work(int n);\n";
    return text + "#endif\n";
}

std::string source_text(int k) {
    const std::string me = "f" + two_digits(k) + "_work";
    const std::string next = "f" + two_digits(k % SOURCE_COUNT + 1) + "_work";
    return "/* source " + std::to_string(k) + " of the tree */\n"
           "#include \"common.h\"\n"
           "#if DEPTH > 2 && !defined(FLAT)\n"
           "static int level = TWICE(" + std::to_string(k) + ");\n"
           "#else\n"
           "static int level = 0;\n"
           "#endif\n"
           "/* " + me + ": walks the items */\n"
           "int " + me + "(int n)\n"
           "{\n"
           "    struct item it;\n"
           "    it.key = n;\n"
           "    if (n > 0) {\n"
           "        while (it.key-- > 0) {\n"
           "            shared_counter += level;\n"
           "        }\n"
           "        return " + next + "(n - 1) + it.key;\n"
           "    }\n"
           "    return shared_counter;\n"
           "}\n";
}

// A source that ends the preprocessing with a fatal error: a comment that
// the end of the file cuts short.
const std::string FATAL_SOURCE = "int x;\n/* never closed\nstill\n";

// A source whose #if takes a while to evaluate (2^20 operands).
std::string slow_source() {
    std::string text;
    const int levels = 20;
    for (int i = 0; i < levels; ++i)
        text += "#define A" + std::to_string(i) + " (A" + std::to_string(i + 1) + "+A" + std::to_string(i + 1) + ")\n";
    return text + "#define A" + std::to_string(levels) + " 1\n#if A0\n#endif\nint a;\n";
}

// The sources in the order a recursive walk of src/ takes them.
std::vector<std::string> walk_order() {
    std::vector<std::string> paths;
    for (int k = 1; k <= SOURCE_COUNT; ++k) paths.push_back(source_path(k));
    std::sort(paths.begin(), paths.end());
    return paths;
}

void write_tree(const fs::path& dir) {
    install_program(dir, default_test_config());
    write_file(dir / "include/common.h", header_text());
    for (int k = 1; k <= SOURCE_COUNT; ++k) write_file(dir / "src" / source_path(k), source_text(k));
    fs::create_directories(dir / "out");
}

// Every output, the exports included.
const std::vector<std::string> EVERY_OUTPUT = {
    "-c", "-E", "-dunxXmIt", "--json=out/run.json", "--metrics=out/metrics.csv", "--tags=out/tags",
    "--dot=out/calls.dot", "--include-dot=out/includes.dot", "--callers", "-oout/"};

std::vector<std::string> with_every_output(std::vector<std::string> args) {
    args.insert(args.begin(), EVERY_OUTPUT.begin(), EVERY_OUTPUT.end());
    return args;
}

CaseRun recursive_run(const fs::path& dir) {
    write_tree(dir);
    return CaseRun{with_every_output({"--include-dir=include", "--recursive", "-isrc/", "*.c"}), {}};
}

TEST(GeneratedTree, EveryWayOfNamingSourcesGivesTheSameBytes) {
    RunOutcome recursive = expect_same_with_one_and_eight_jobs(recursive_run);
    EXPECT_EQ(recursive.status, 0);
    EXPECT_TRUE(recursive.files.contains("out/core/util.NST") && recursive.files.contains("out/util/util.NST"));

    // A list in an order of its own, every report and the console in UTF-8.
    expect_same_with_one_and_eight_jobs([](const fs::path& dir) {
        write_tree(dir);
        std::string list;
        for (int k = SOURCE_COUNT; k >= 1; k -= 3) list += "src/" + source_path(k) + "\n";
        for (int k = 1; k <= SOURCE_COUNT; ++k) list += "src/" + source_path(k) + "\n";
        write_file(dir / "list.txt", list);
        return CaseRun{with_every_output({"--utf8", "--include-dir=include", "--files-from=list.txt"}), {}};
    });
    // A compilation database, each entry with its own macros.
    expect_same_with_one_and_eight_jobs([](const fs::path& dir) {
        write_tree(dir);
        std::string json = "[\n";
        for (int k = 1; k <= SOURCE_COUNT; ++k)
            json += std::string(k > 1 ? ",\n" : "") + "{\"directory\": \"" + fs::canonical(dir).string() +
                    "\", \"file\": \"src/" + source_path(k) + "\", \"arguments\": [\"cc\", \"-Iinclude\", " +
                    (k % 2 ? "\"-DFLAT\", " : "") + "\"-c\", \"src/" + source_path(k) + "\"]}";
        write_file(dir / "cc.json", json + "\n]\n");
        return CaseRun{with_every_output({"--compile-commands=cc.json"}), {}};
    });
    // The classic run: file arguments in one folder, reports beside them.
    expect_same_with_one_and_eight_jobs([](const fs::path& dir) {
        install_program(dir, default_test_config());
        write_file(dir / "common.h", header_text());
        for (int k = 1; k <= SOURCE_COUNT; ++k) write_file(dir / ("f" + two_digits(k) + ".c"), source_text(k));
        return CaseRun{{"-c", "-E", "-dunxXmIt", "f0*.c", "*.c"}, {}};
    });
}

TEST(GeneratedTree, ARunFailingInItsSeventhSourceLeavesWhatTheRunWithOneJobLeaves) {
    const std::string seventh = walk_order()[6];
    const std::string seventh_base = "out/" + seventh.substr(0, seventh.size() - 2);
    const std::string eighth_base = "out/" + walk_order()[7].substr(0, walk_order()[7].size() - 2);
    struct Failure {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* console;
    };
    const std::vector<Failure> failures = {
        {"a fatal preprocessor error",
         [&](const fs::path& dir) { write_file(dir / "src" / seventh, FATAL_SOURCE); },
         "プリプロセス中にエラーが発生しました"},
        {"its nesting listing cannot be made",
         [&](const fs::path& dir) { fs::create_directories(dir / (seventh_base + ".NST")); },
         "出力ファイルのオープンに失敗しました"},
        {"its check report cannot be made",
         [&](const fs::path& dir) { fs::create_directories(dir / (seventh_base + ".ERR")); },
         "出力ファイルのオープンに失敗しました"},
        {"its report folder cannot be made",
         [&](const fs::path& dir) {
             // The source moves into a folder of its own, still the 7th;
             // a file stands where its report folder goes.
             const fs::path moved = fs::path(seventh).parent_path() / "f2" / fs::path(seventh).filename();
             fs::create_directories(dir / "src" / moved.parent_path());
             fs::rename(dir / "src" / seventh, dir / "src" / moved);
             write_file(dir / "out" / moved.parent_path(), "a file where a folder goes\n");
         },
         "出力ファイルのオープンに失敗しました"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        RunOutcome outcome = expect_same_with_one_and_eight_jobs([&](const fs::path& dir) {
            CaseRun run = recursive_run(dir);
            failure.make(dir);
            return run;
        });
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.console.find(failure.console), std::string::npos);
        EXPECT_FALSE(outcome.files.contains(eighth_base + ".NST"));
    }
}

// A source large enough that the steps reading its work file run side by
// side: many functions, each with a comment before it, calling a function
// of the other sources.
std::string large_source() {
    std::string text = "#include \"common.h\"\n";
    for (int i = 0; i < 6000; ++i) {
        const std::string me = "large_" + std::to_string(i);
        text += "/* " + me + ": one of many */\nstatic int " + me + "(int n)\n{\n    if (n > DEPTH) {\n" +
                "        return f" + two_digits(i % 12 + 1) + "_work(n - 1) + TWICE(n);\n    }\n    return shared_counter;\n}\n";
    }
    return text;
}

TEST(GeneratedTree, ResultsThatArriveOutOfOrderAreMergedInFileOrder) {
    // The first source is slow to preprocess, so the workers finish the
    // sources after it first; the large one in the middle has its steps
    // run side by side.  The comment carried from file to file (-c), the
    // functions known from earlier files and the static functions of each
    // file (--modern) all cross from one source to the next.  Without the
    // conditional listing the function metrics read each source's #if
    // groups on their own.
    struct Run {
        const char* what;
        std::vector<std::string> args;
    };
    const std::vector<Run> runs = {
        {"every output", with_every_output({"-n"})},
        {"every output, --modern", with_every_output({"--modern"})},
        {"the metrics without the listing",
         {"-c", "-dut", "--metrics=out/metrics.csv", "--json=out/run.json", "-oout/"}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        RunOutcome outcome = expect_same_with_one_and_eight_jobs([&run](const fs::path& dir) {
            install_program(dir, default_test_config());
            fs::create_directories(dir / "out");
            write_file(dir / "common.h", header_text());
            write_file(dir / "a.c", slow_source() + "/* trailing comment of a.c */\nint a_end(void)\n{\n    return 0;\n}\n");
            for (int k = 1; k <= 12; ++k) write_file(dir / ("f" + two_digits(k) + ".c"), source_text(k));
            write_file(dir / "m.c", large_source());
            // a_end is a call without '(' because a.c defined it.
            write_file(dir / "z.c", "/* z */\nint z(void)\n{\n    int (*end)(void) = a_end;\n"
                                    "    return large_5(1) + end();\n}\n");
            std::vector<std::string> run_args = run.args;
            run_args.insert(run_args.end(), {"a.c", "f*.c", "m.c", "z.c"});
            return CaseRun{run_args, {}};
        });
        EXPECT_EQ(outcome.status, 0);
        EXPECT_GT(outcome.files["out/metrics.csv"].size(), 6000u * 20);
        if (outcome.files.contains("out/m.XRF")) {
            EXPECT_GT(outcome.files["out/m.XRF"].size(), 512u * 1024);
        }
    }
}

TEST(GeneratedTree, ExportsAloneUnderModernAreMergedInFileOrder) {
    // No output letter: the exports alone, collected and not written.  The
    // walk of each source (its typedef, members and macro uses) is made by
    // the workers; the prototypes its header declares, the names known from
    // earlier files and the file-local functions are taken in file order.
    RunOutcome outcome = expect_same_with_one_and_eight_jobs([](const fs::path& dir) {
        install_program(dir, default_test_config());
        fs::create_directories(dir / "out");
        write_file(dir / "common.h", header_text());
        write_file(dir / "a.c", slow_source() + "typedef int count_t;\nint a_end(void)\n{\n    count_t c = 0;\n"
                                                "    return c;\n}\n");
        for (int k = 1; k <= 12; ++k) write_file(dir / ("f" + two_digits(k) + ".c"), source_text(k));
        write_file(dir / "m.c", large_source());
        write_file(dir / "z.c", "#include \"common.h\"\nint f01_work(int n)\n{\n    return TWICE(n) + a_end();\n}\n");
        return CaseRun{{"--modern", "--json=out/run.json", "--tags=out/tags", "--tags-prototypes",
                        "--dot=out/calls.dot", "--dot-all", "--include-dot=out/includes.dot", "--callers",
                        "--metrics=out/metrics.csv", "-oout/", "a.c", "f*.c", "m.c", "z.c"},
                       {}};
    });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.files.contains("out/tags") && outcome.files.contains("out/run.json") &&
                outcome.files.contains("out/metrics.csv"));
    EXPECT_FALSE(outcome.files.contains("out/m.XRF") || outcome.files.contains("out/QUORIX.DEF"));
}

TEST(GeneratedTree, AMergeReadsAHeaderBeforeALaterSourceRewritesIt) {
    // With --modern, b.c's definition takes the prototype of the header it
    // includes, which the merge of its analysis reads: that header is also
    // the listing c.c writes in its turn, after b.c's.  The large m.c
    // before them keeps the merges behind the turns.
    RunOutcome outcome = expect_same_with_one_and_eight_jobs([](const fs::path& dir) {
        install_program(dir, default_test_config());
        write_file(dir / "common.h", header_text());
        write_file(dir / "m.c", large_source());
        write_file(dir / "c.NST", "int helper(int x);\n");
        write_file(dir / "b.c", "#include \"c.NST\"\nint helper(int x)\n{\n    return x;\n}\n");
        write_file(dir / "c.c", "int c(void)\n{\n    return helper(1);\n}\n");
        return CaseRun{{"--modern", "-dn", "m.c", "b.c", "c.c"}, {}};
    });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.files["QUORIX.DEF"].find("c.NST      :   1|b.c"), std::string::npos) << outcome.files["QUORIX.DEF"];
}

TEST(GeneratedTree, SourcesReadWhatEarlierSourcesOfTheRunWrote) {
    // The walk lists the output folder once the first source has written
    // its reports there, and takes them as sources too.
    RunOutcome reports_as_sources = expect_same_with_one_and_eight_jobs([](const fs::path& dir) {
        install_program(dir, default_test_config());
        write_file(dir / "a.c", source_text(1));
        write_file(dir / "common.h", header_text());
        write_file(dir / "out/old.c", source_text(2));
        return CaseRun{{"-oout/", "-nmI", "a.c", "out/*"}, {}};
    });
    EXPECT_TRUE(reports_as_sources.files.contains("out/a.NST"));
    EXPECT_NE(reports_as_sources.console.find("a.NST..."), std::string::npos);
    // Sources that include reports written by the sources before them.
    expect_same_with_one_and_eight_jobs([](const fs::path& dir) {
        install_program(dir, default_test_config());
        write_file(dir / "common.h", header_text());
        write_file(dir / "a.c", source_text(1));
        write_file(dir / "b.c", "#include \"a.NST\"\n#include \"QUORIX.TMP\"\nint b;\n");
        write_file(dir / "c.c", "#include \"b.ICT\"\nint c;\n");
        return CaseRun{{"-E", "-nI", "a.c", "b.c", "c.c"}, {}};
    });
    // A header looked up in the output folder without regard to case reads
    // its listing: in the turn of b.c, after a.c (slow to preprocess, so
    // that b.c is read ahead well before) has written its reports, so that
    // c.c finds one of them in that listing.
    expect_same_with_one_and_eight_jobs([](const fs::path& dir) {
        install_program(dir, default_test_config());
        write_file(dir / "a.c", slow_source());
        write_file(dir / "out/x.h", "int from_x;\n");
        write_file(dir / "b.c", "#include \"out/X.H\"\nint b;\n");
        write_file(dir / "c.c", "#include \"out/A.nst\"\nint c;\n");
        return CaseRun{{"-oout/", "-E", "-nI", "a.c", "b.c", "c.c"}, {}};
    });
}

}  // namespace
}  // namespace quorix::test
