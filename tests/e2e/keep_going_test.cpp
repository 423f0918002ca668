// --keep-going: a source that fails ends that source only.  Three sources
// a.c, b.c and c.c, each defining one function, run with -n, -d and -E;
// one of them (the first, the middle or the last) fails in each way a
// source can fail: a fatal preprocessor error, a main source that cannot be
// opened, a listing that cannot be made.  The console, the exit status and
// every file the run leaves are compared with what the rules give, with one
// job and with eight.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {
namespace {

const std::string BANNER =
    "\x1b[>5h\x1b[2J\x1b[7m【QUORIX：multi-function C source code analyzar】\x1b[36;7mVer 1.0   "
    "by the QUORIX developers \x1b[0m\n";
const std::string PREPROCESS = "★プリプロセス中...             \x1b[32D";
const std::string NESTING = "★ネスト出力中...               \x1b[32D";
const std::string EXTRACT = "★関数定義／呼び出し抽出中...   \x1b[32D";
const std::string DONE = "★終了...                       ";
const std::string TOTALS = "\n\n現在、全てのファイルの集計処理中...    ";
const std::string DEFINITIONS = "★定義関数リスト出力中...       \x1b[32D";
const std::string SHOW_CURSOR = "\x1b[>5l";

const std::string PREPROCESS_FAILED = "\n\nプリプロセス中にエラーが発生しました";
const std::string INPUT_OPEN_FAILED = "\n\n入力ファイルのオープンに失敗しました";
const std::string OUTPUT_OPEN_FAILED = "\n\n出力ファイルのオープンに失敗しました";

const std::string REPORT_BANNER = "【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers\n\n";
const std::string RULE = std::string(79, '-');
const std::string ERR_HEADER = REPORT_BANNER + "★プリプロセスチェック出力\n" + RULE + "\n";
const std::string NST_HEADER = REPORT_BANNER + "★ネスト対応出力\n\n 行 ネスト 対応行　ソースリスト\n" + RULE + "\n";
const std::string DEF_HEADER = REPORT_BANNER + "★プロトタイプ宣言と関数定義の出力\n\n" +
                               "プロトタイプの行      定義した行　関数名                      宣言の有無\n" + RULE +
                               "\n";

const std::vector<std::string> SOURCES = {"a", "b", "c"};

std::string source_text(const std::string& f) { return "void " + f + "(void)\n{\n}\n"; }

std::string processing(const std::string& name) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "\n現在処理中のプログラム　%13s...    ", name.c_str());
    return buf;
}

// The nesting listing of a source that went through.
std::string nesting_of(const std::string& f) {
    return NST_HEADER + "   1: 0:      :\tvoid " + f + "(void)\n   2: 1:▽    :\t{\n   3: 1:△   2:\t}\n\n\n\n";
}

// The definition report over the functions of the sources that went through:
// each defined where its deciding character, the brace, stands.
std::string definitions_of(const std::vector<std::string>& kept) {
    std::string text = DEF_HEADER;
    for (const std::string& f : kept) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%-11s:%4d|%-11s:%4d:%-28s宣言なし\n", (f + ".c").c_str(), 2,
                      (f + ".c").c_str(), 2, f.c_str());
        text += buf;
    }
    return text;
}

enum class Failure { FatalPreprocessorError, SourceUnopenable, ListingUnmade };

struct Row {
    const char* name;
    Failure failure;
    std::set<std::string> failing;  // the sources that fail
};

// The console text of a failing source's turn up to its message, and the
// message.
std::string failed_steps(Failure failure) {
    switch (failure) {
        case Failure::FatalPreprocessorError: return PREPROCESS + PREPROCESS_FAILED;
        case Failure::SourceUnopenable: return PREPROCESS + INPUT_OPEN_FAILED;
        case Failure::ListingUnmade: return PREPROCESS + NESTING + OUTPUT_OPEN_FAILED;
    }
    return {};
}

// The check report a failing source leaves: what the preprocessor wrote,
// then the message as a line of its own.
std::string failed_check_report(Failure failure, const std::string& f) {
    switch (failure) {
        case Failure::FatalPreprocessorError:
            return ERR_HEADER + f + ".c 3: コメントが閉じていません\n" + f + ".c: プリプロセス中にエラーが発生しました\n";
        case Failure::SourceUnopenable: return ERR_HEADER + f + ".c: 入力ファイルのオープンに失敗しました\n";
        case Failure::ListingUnmade: return ERR_HEADER + f + ".c: 出力ファイルのオープンに失敗しました\n";
    }
    return {};
}

void make_failing(const fs::path& dir, Failure failure, const std::string& f) {
    switch (failure) {
        case Failure::FatalPreprocessorError:
            write_file(dir / (f + ".c"), "void " + f + "(void)\n{\n/* never closed\n");
            break;
        case Failure::SourceUnopenable: fs::permissions(dir / (f + ".c"), fs::perms::none); break;
        case Failure::ListingUnmade: fs::create_directories(dir / (f + ".NST")); break;
    }
}

struct Expected {
    int status = 0;
    std::string console;
    std::map<std::string, std::string> files;  // "name/" for a folder
};

Expected expected_for(const Row& row) {
    Expected e;
    e.console = BANNER;
    std::vector<std::string> kept;
    for (const std::string& f : SOURCES) {
        const std::string name = f + ".c";
        e.console += processing(name);
        e.files[name] = row.failing.contains(f) && row.failure == Failure::FatalPreprocessorError
                            ? "void " + f + "(void)\n{\n/* never closed\n"
                            : source_text(f);
        if (row.failing.contains(f)) {
            e.console += failed_steps(row.failure);
            e.files[f + ".ERR"] = failed_check_report(row.failure, f);
            if (row.failure == Failure::ListingUnmade) e.files[f + ".NST/"] = "";
            continue;
        }
        e.console += PREPROCESS + NESTING + EXTRACT + DONE;
        e.files[f + ".ERR"] = ERR_HEADER;
        e.files[f + ".NST"] = nesting_of(f);
        kept.push_back(f);
    }
    e.files["QUORIX.DEF"] = definitions_of(kept);
    e.console += TOTALS + DEFINITIONS + DONE + "\n\n";
    if (!row.failing.empty()) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%zu 個のソースファイルでエラーが発生しました（最初：%s.c）\n\n",
                      row.failing.size(), row.failing.begin()->c_str());
        e.console += buf;
        e.status = 1;
    }
    e.console += SHOW_CURSOR;
    return e;
}

std::map<std::string, std::string> files_left(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(entry.path(), dir).string();
        if (rel == "quorix" || rel == "QUORIX.CFG") continue;
        if (entry.is_directory())
            files[rel + "/"] = "";
        else
            files[rel] = read_file(entry.path());
    }
    return files;
}

class KeepGoing : public ::testing::TestWithParam<Row> {};

TEST_P(KeepGoing, TheFailingSourceEndsAloneWithEveryNumberOfJobs) {
    const Row& row = GetParam();
    if (row.failure == Failure::SourceUnopenable && ::geteuid() == 0)
        GTEST_SKIP() << "running as root, whom file permissions do not stop";
    const Expected expected = expected_for(row);
    for (const char* jobs : {"--jobs=1", "--jobs=8"}) {
        SCOPED_TRACE(jobs);
        TempDir dir;
        install_program(dir.path(), default_test_config());
        for (const std::string& f : SOURCES) write_file(dir.path() / (f + ".c"), source_text(f));
        for (const std::string& f : row.failing) make_failing(dir.path(), row.failure, f);
        RunResult result = run_program(dir.path(), {jobs, "--keep-going", "-ndE", "*.c"});
        for (const std::string& f : row.failing)
            if (row.failure == Failure::SourceUnopenable)
                fs::permissions(dir.path() / (f + ".c"), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(result.status, expected.status);
        EXPECT_TRUE(result.console == expected.console)
            << "console: " << describe_difference(expected.console, result.console);
        const std::map<std::string, std::string> left = files_left(dir.path());
        for (const auto& [name, bytes] : expected.files) {
            auto it = left.find(name);
            if (it == left.end())
                ADD_FAILURE() << name << " is missing";
            else
                EXPECT_TRUE(it->second == bytes) << name << ": " << describe_difference(bytes, it->second);
        }
        for (const auto& entry : left)
            if (!expected.files.contains(entry.first)) ADD_FAILURE() << entry.first << " is left but not expected";
    }
}

const Row ROWS[] = {
    {"none_fails", Failure::FatalPreprocessorError, {}},
    {"fatal_error_first", Failure::FatalPreprocessorError, {"a"}},
    {"fatal_error_middle", Failure::FatalPreprocessorError, {"b"}},
    {"fatal_error_last", Failure::FatalPreprocessorError, {"c"}},
    {"fatal_error_first_and_last", Failure::FatalPreprocessorError, {"a", "c"}},
    {"unopenable_first", Failure::SourceUnopenable, {"a"}},
    {"unopenable_middle", Failure::SourceUnopenable, {"b"}},
    {"unopenable_last", Failure::SourceUnopenable, {"c"}},
    {"listing_unmade_first", Failure::ListingUnmade, {"a"}},
    {"listing_unmade_middle", Failure::ListingUnmade, {"b"}},
    {"listing_unmade_last", Failure::ListingUnmade, {"c"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, KeepGoing, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// Without --keep-going the run ends at the first failure, as ever.
TEST(KeepGoing, WithoutItTheRunEndsAtTheFirstFailure) {
    TempDir dir;
    install_program(dir.path(), default_test_config());
    for (const std::string& f : SOURCES) write_file(dir.path() / (f + ".c"), source_text(f));
    make_failing(dir.path(), Failure::FatalPreprocessorError, "b");
    RunResult result = run_program(dir.path(), {"-ndE", "*.c"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.console, BANNER + processing("a.c") + PREPROCESS + NESTING + EXTRACT + DONE + processing("b.c") +
                                  PREPROCESS + PREPROCESS_FAILED + "\n\n" + SHOW_CURSOR);
    EXPECT_FALSE(fs::exists(dir.path() / "c.NST"));
    EXPECT_FALSE(fs::exists(dir.path() / "QUORIX.DEF"));
    // The work file of the failed source stays, as the run left it.
    EXPECT_TRUE(fs::exists(dir.path() / "QUORIX.TMP"));
}

// In English the failure names its culprit, on the console and in the
// check report, and the closing line counts the failed sources in words.
TEST(KeepGoing, InEnglishTheFailureNamesItsCulprit) {
    TempDir dir;
    install_program(dir.path(), default_test_config());
    for (const std::string& f : SOURCES) write_file(dir.path() / (f + ".c"), source_text(f));
    make_failing(dir.path(), Failure::ListingUnmade, "b");
    RunResult result = run_program(dir.path(), {"--lang=en", "--keep-going", "-ndE", "*.c"});
    EXPECT_EQ(result.status, 1);
    const std::string failure = "* Writing nesting...            \x1b[32D"
                                "\n\nCannot open the output file: b.NST is a folder"
                                "\nNow processing          ";
    EXPECT_NE(result.console.find(failure), std::string::npos) << result.console;
    EXPECT_TRUE(result.console.ends_with("Failed sources: 1 (the first: b.c)\n\n" + SHOW_CURSOR)) << result.console;
    EXPECT_TRUE(read_file(dir.path() / "b.ERR").ends_with(
        "-------------------------------------------------------------------------------\n"
        "b.c: Cannot open the output file: b.NST is a folder\n"));
    EXPECT_TRUE(fs::exists(dir.path() / "c.NST"));
}

}  // namespace
}  // namespace quorix::test
