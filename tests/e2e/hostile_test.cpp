// Hostile inputs, end to end.  Each row of the table prepares a run folder
// (sources, configuration, folders; the large inputs are made here, never
// kept in the repository), runs the built program in it and checks the exit
// status and console text the run must give, and where it matters the
// files it must or must not leave.
//
// The harness bounds every run: a run still going after the row's number of
// seconds is killed and fails the row (a hang is a fault; how fast a run is
// belongs to the benchmarks), and a run's memory is bounded as well.  A row
// may limit the size of every file the run writes (RLIMIT_FSIZE with SIGXFSZ
// ignored), which makes each write past the limit fail as on a full disk.
//
// Rows about read-only folders are skipped when the tests run as root, for whom every folder is
// writable.
//
// Console texts are written here by hand, as plain literals: the build
// compiles them to Shift-JIS, as it does the program's own.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace fs = std::filesystem;
using quorix::test::describe_difference;
using quorix::test::read_file;
using quorix::test::write_file;

extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// The console texts of a run.

const std::string BANNER =
    "\x1b[>5h\x1b[2J\x1b[7m【QUORIX：multi-function C source code analyzar】\x1b[36;7mVer 1.0   "
    "by the QUORIX developers \x1b[0m\n";
const std::string CONDITIONALS = "★条件コンパイルネスト出力中... \x1b[32D";
const std::string PREPROCESS = "★プリプロセス中...             \x1b[32D";
const std::string INCLUDE_TREE = "★インクルードツリー出力中...   \x1b[32D";
const std::string NESTING = "★ネスト出力中...               \x1b[32D";
const std::string EXTRACT = "★関数定義／呼び出し抽出中...   \x1b[32D";
const std::string FUNCTION_XREF = "★関数単位ｸﾛｽﾘﾌｧﾚﾝｽ作成中...    \x1b[32D";
const std::string XREF = "★ｸﾛｽﾘﾌｧﾚﾝｽ作成中...            \x1b[32D";
const std::string DONE = "★終了...                       ";
const std::string TOTALS = "\n\n現在、全てのファイルの集計処理中...    ";
const std::string TREE = "★関数ツリー作成中... ";
const std::string DEFINITIONS = "★定義関数リスト出力中...       \x1b[32D";
const std::string CALL_SITES = "★使用関数リスト出力中...       \x1b[32D";
const std::string ALL_XREF = "★全ファイルのｸﾛｽﾘﾌｧﾚﾝｽ作成中...\x1b[32D";
const std::string SHOW_CURSOR = "\x1b[>5l";

const std::string NO_INPUT_FILE = "\n\n入力ファイルの指定が無い、または無効です";
const std::string WORK_FILE_UNUSABLE = "\n\nワークファイルが使用できません";
const std::string OUTPUT_OPEN_FAILED = "\n\n出力ファイルのオープンに失敗しました";
const std::string PREPROCESS_FAILED = "\n\nプリプロセス中にエラーが発生しました";

// Every per-file step, as a run without output options takes them.
const std::string EVERY_STEP = CONDITIONALS + PREPROCESS + INCLUDE_TREE + NESTING + EXTRACT + FUNCTION_XREF + XREF + DONE;

std::string processing(const std::string& found_name) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "\n現在処理中のプログラム　%13s...    ", found_name.c_str());
    return buf;
}

std::string fatal(const std::string& text) { return text + "\n\n" + SHOW_CURSOR; }

// The call tree's progress: each root's name, then the name area blanked.
std::string tree_progress(const std::vector<std::string>& roots) {
    std::string out = TREE;
    for (const std::string& r : roots) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "  %-12s\x1b[14D", r.substr(0, 11).c_str());
        out += buf;
    }
    return out + std::string(14, ' ') + "\x1b[36D";
}

// The end of a run: per-file outputs only; the call tree only; every
// run-wide report but the call tree; every run-wide report.
std::string end_per_file_only() { return "\n\n" + DONE + "\n\n" + SHOW_CURSOR; }
std::string end_tree(const std::vector<std::string>& roots) {
    return TOTALS + tree_progress(roots) + DONE + "\n\n" + SHOW_CURSOR;
}
std::string end_without_tree() { return TOTALS + DEFINITIONS + CALL_SITES + ALL_XREF + DONE + "\n\n" + SHOW_CURSOR; }
std::string end_all(const std::vector<std::string>& roots) {
    return TOTALS + tree_progress(roots) + DEFINITIONS + CALL_SITES + ALL_XREF + DONE + "\n\n" + SHOW_CURSOR;
}

// The head of every check report.
const std::string ERR_HEADER = "【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers\n\n"
                               "★プリプロセスチェック出力\n" +
                               std::string(79, '-') + "\n";

// The head of every nesting listing.
const std::string NST_HEADER = "【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers\n\n"
                               "★ネスト対応出力\n"
                               "\n 行 ネスト 対応行　ソースリスト\n" +
                               std::string(79, '-') + "\n";

// ---------------------------------------------------------------------------
// Inputs.

std::string repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Bytes from a fixed seed (the generator's sequence is fixed by the
// standard), with each byte of `avoid` replaced by a blank.
std::string random_bytes(size_t size, unsigned seed, const std::string& avoid) {
    std::mt19937 gen(seed);
    std::string out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(gen() & 0xFF);
        if (avoid.find(c) != std::string::npos) c = ' ';
    }
    return out;
}

std::string random_from(const std::string& alphabet, size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(size, '\0');
    for (char& c : out) c = alphabet[gen() % alphabet.size()];
    return out;
}

// text with `filler` after each of its bytes.
std::string interleaved(const std::string& text, const std::string& filler) {
    std::string out;
    for (char c : text) {
        out.push_back(c);
        out += filler;
    }
    return out;
}

std::string test_config() { return read_file(QUORIX_TEST_CONFIG); }

// ---------------------------------------------------------------------------
// The table.

struct Outcome {
    int status;
    std::string console;
};

struct Row {
    std::string name;
    std::function<void(const fs::path& run)> setup;
    std::vector<std::string> args;
    // The endings the run may have (most rows have one), given the run folder.
    std::function<std::vector<Outcome>(const fs::path& run)> outcomes;
    std::function<void(const fs::path& run)> check;  // the files it leaves
    int seconds = 60;
    long long file_size_limit = 0;                   // bytes per file; 0: none
    bool needs_unprivileged = false;                 // read-only folders
};

std::function<std::vector<Outcome>(const fs::path&)> exactly(int status, const std::string& console) {
    return [=](const fs::path&) { return std::vector<Outcome>{{status, console}}; };
}

std::function<std::vector<Outcome>(const fs::path&)> any_of(const std::vector<Outcome>& outcomes) {
    return [=](const fs::path&) { return outcomes; };
}

void expect_file(const fs::path& path, const std::string& expected) {
    ASSERT_TRUE(fs::exists(path)) << path << " was not written";
    std::string actual = read_file(path);
    EXPECT_TRUE(actual == expected) << path << ": " << describe_difference(expected, actual);
}

void expect_file_ends_with(const fs::path& path, const std::string& tail) {
    ASSERT_TRUE(fs::exists(path)) << path << " was not written";
    std::string actual = read_file(path);
    std::string end = actual.substr(actual.size() > tail.size() ? actual.size() - tail.size() : 0);
    EXPECT_TRUE(end == tail) << path << " ends differently: " << describe_difference(tail, end);
}

void make_read_only_folder(const fs::path& path) {
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

const std::string SMALL_SOURCE = "int f(void) { return 0; }\n";

// A full disk while `written` is written: every file may hold
// `limit` bytes, and `args` over `source` make `written` the first file
// to need more.
Row full_disk(const std::string& written, std::vector<std::string> args, const std::string& source,
              const std::string& console, long long limit = 64) {
    Row row;
    row.name = "full_disk_while_writing_" + written;
    row.setup = [source](const fs::path& run) { write_file(run / "S.C", source); };
    row.args = std::move(args);
    row.outcomes = exactly(1, console);
    row.file_size_limit = limit;
    return row;
}

// A run of -Et over one source whose last function is f (SMALL_SOURCE): it
// must end normally with f as the call tree's one root, and leave exactly
// `messages` under the heading of its check report.
Row ends_normally(const std::string& name, const std::string& file, const std::string& text,
                  const std::string& messages) {
    const std::string base = file.substr(0, file.rfind('.'));
    Row row;
    row.name = name;
    row.setup = [=](const fs::path& run) { write_file(run / file, text); };
    row.args = {"-Et", file};
    row.outcomes = exactly(0, BANNER + processing(file) + PREPROCESS + EXTRACT + DONE + end_tree({"f"}));
    row.check = [=](const fs::path& run) { expect_file(run / (base + ".ERR"), ERR_HEADER + messages); };
    return row;
}

std::vector<Row> hostile_rows() {
    std::vector<Row> rows;

    // --- Random and malformed bytes -------------------------------------
    // Random text may end the run normally or in one of the preprocessor's
    // fatal errors (an unclosed comment, the end of input in a directive,
    // text area overflow, ...); both are endings the program defines.  The call tree
    // is left out: its progress shows the names the text happens to define.
    const std::vector<Outcome> random_outcomes = {
        {0, BANNER + processing("R.C") + EVERY_STEP + end_without_tree()},
        {1, BANNER + processing("R.C") + CONDITIONALS + PREPROCESS + fatal(PREPROCESS_FAILED)},
    };
    rows.push_back({.name = "random_bytes",
                    // Without Ctrl-Z, which would end the file at once.
                    .setup = [](const fs::path& run) { write_file(run / "R.C", random_bytes(1 << 20, 1, "\x1a")); },
                    .args = {"-EnmIXxud", "R.C"},
                    .outcomes = any_of(random_outcomes)});
    rows.push_back({.name = "random_c_characters",
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "R.C", random_from("#/*\"'(){}<>=!&|?:;,.\\\n \tabcdefilnuxz019_", 1 << 20, 2));
                        },
                    .args = {"-EnmIXxud", "R.C"},
                    .outcomes = any_of(random_outcomes)});

    // Without "/", quotes, "#" and backslashes nothing can end the
    // preprocessing early: the analyses and listings get the random text.
    rows.push_back({.name = "random_code_without_comments_literals_or_directives",
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "R.C", random_from("(){}[]<>=!&|?:;,.*+-\n \tabcdefilnuxz019_", 1 << 20, 3));
                        },
                    .args = {"-EnmIXxud", "R.C"},
                    .outcomes = exactly(0, BANNER + processing("R.C") + EVERY_STEP + end_without_tree())});

    // --- Size and depth ---------------------------------------------------
    rows.push_back({.name = "line_of_20_mb_of_short_tokens",
                    .setup = [](const fs::path& run) { write_file(run / "L.C", repeat("a = b + c; ", 1'900'000) + "\n"); },
                    .args = {"L.C"},
                    .outcomes = exactly(0, BANNER + processing("L.C") + EVERY_STEP + end_all({})),
                    .seconds = 120});
    rows.push_back({.name = "line_of_20_mb_one_identifier",
                    // A token longer than the text area ends the run.
                    .setup = [](const fs::path& run) { write_file(run / "L.C", std::string(20'000'000, 'x') + "\n"); },
                    .args = {"-E", "L.C"},
                    .outcomes = exactly(1, BANNER + processing("L.C") + CONDITIONALS + PREPROCESS + fatal(PREPROCESS_FAILED)),
                    .check =
                        [](const fs::path& run) {
                            expect_file(run / "L.ERR", ERR_HEADER + "L.C 1: マクロ定義が大きすぎます\n");
                            EXPECT_TRUE(fs::exists(run / "QUORIX.TMP")) << "a fatal error leaves the work file";
                        },
                    .seconds = 120});
    rows.push_back({.name = "nesting_100000_braces_and_parentheses",
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "N.C", "int x = " + std::string(100000, '(') + "1" + std::string(100000, ')') +
                                                        ";\nvoid f(void) " + std::string(100000, '{') +
                                                        std::string(100000, '}') + "\n");
                        },
                    .args = {"N.C"},
                    .outcomes = exactly(0, BANNER + processing("N.C") + EVERY_STEP + end_all({"f"}))});
    // Refused as an error in the expression, not followed to the end.
    rows.push_back(ends_normally("parentheses_100000_deep_in_if", "P.C",
                                 "#if " + std::string(100000, '(') + "1" + std::string(100000, ')') + "\nint x;\n#endif\n" +
                                     SMALL_SOURCE,
                                 "P.C 1: #if または #elif 中の ( の近くに誤りがあります\n"));
    rows.push_back({.name = "if_nested_10000_deep",
                    // 20 levels are kept; each deeper #if is reported, and so is
                    // each #endif that then finds no open group.
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "I.C", repeat("#if 1\n", 10000) + "int x;\n" + repeat("#endif\n", 10000));
                        },
                    .args = {"-En", "I.C"},
                    .outcomes = exactly(0, BANNER + processing("I.C") + PREPROCESS + NESTING + DONE + end_per_file_only()),
                    .check =
                        [](const fs::path& run) {
                            std::string expected = ERR_HEADER;
                            for (int line = 21; line <= 10000; ++line)
                                expected += "I.C " + std::to_string(line) + ": #if/#ifdef のネストが深すぎます\n";
                            for (int line = 10022; line <= 20001; ++line)
                                expected += "I.C " + std::to_string(line) + ": #if がありません\n";
                            expect_file(run / "I.ERR", expected);
                        }});
    rows.push_back(ends_normally("if_nested_10000_deep_in_a_skipped_group", "I.C",
                                 "#if 0\n" + repeat("#if 1\n", 9999) + repeat("#endif\n", 9999) + "#endif\n" + SMALL_SOURCE,
                                 ""));
    // The 101st argument ends the invocation with an error; the rest of the
    // #if line is then an error of the expression.
    std::string call = "F(1";
    for (int i = 1; i < 10000; ++i) call += ",1";
    rows.push_back(ends_normally("macro_call_with_10000_arguments", "M.C",
                                 "#define F(a) a\n#if " + call + ")\nint x;\n#endif\n" + SMALL_SOURCE,
                                 "M.C 2: マクロ F の ) がありません\n"
                                 "M.C 2: #if または #elif 中の , の近くに誤りがあります\n"));
    // A39 stands for 2^39 x's; the second x is already an error.
    std::string doubling = "#define A0 x\n";
    for (int i = 1; i < 40; ++i)
        doubling += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    rows.push_back(ends_normally("exponential_object_like_macros", "X.C", doubling + "#if A39\nint x;\n#endif\n" + SMALL_SOURCE,
                                 "X.C 41: #if または #elif 中の x の近くに誤りがあります\n"));
    rows.push_back({.name = "exponential_function_like_macros",
                    // Each argument is expanded before it is substituted: the text
                    // doubles with each level until the text area is full.
                    .setup =
                        [](const fs::path& run) {
                            std::string text = "#define F0(x) x x\n";
                            for (int i = 1; i < 40; ++i)
                                text += "#define F" + std::to_string(i) + "(x) F" + std::to_string(i - 1) + "(F" +
                                        std::to_string(i - 1) + "(x))\n";
                            write_file(run / "Y.C", text + "#if F39(1)\n#endif\n");
                        },
                    .args = {"-Et", "Y.C"},
                    .outcomes = exactly(1, BANNER + processing("Y.C") + PREPROCESS + fatal(PREPROCESS_FAILED)),
                    .check =
                        [](const fs::path& run) { expect_file(run / "Y.ERR", ERR_HEADER + "Y.C 41: マクロ定義が大きすぎます\n"); }});
    rows.push_back({.name = "header_that_includes_itself",
                    // The main source and 15 levels of the header; the 16th push is refused.
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "S.C", "#include \"S.H\"\n" + SMALL_SOURCE);
                            write_file(run / "S.H", "#include \"S.H\"\n");
                        },
                    .args = {"-EIt", "S.C"},
                    .outcomes = exactly(0, BANNER + processing("S.C") + PREPROCESS + INCLUDE_TREE + EXTRACT + DONE + end_tree({"f"})),
                    .check =
                        [](const fs::path& run) { expect_file(run / "S.ERR", ERR_HEADER + "S.H 1: #include のネストが深すぎます\n"); }});

    // --- Shift-JIS lead bytes with nothing valid after them -------------------
    // In a literal a lead byte takes the next byte with it (here the closing
    // quote), and a line feed still ends the literal; in comments and code
    // bytes are single.  Every function after them is found in its place.
    rows.push_back({.name = "shift_jis_lead_bytes_at_the_end_of_a_literal_a_comment_and_a_line",
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "J.C",
                                       "char *s = \"ab\x81\";\n"
                                       "int f(void) { return 0; }\n"
                                       "char c = '\x81';\n"
                                       "int g(void) { return 0; }\n"
                                       "char *t = \"cd\x81\n"
                                       " /* c \x81*/ int h(void) { return 0; }\n"
                                       "// d \x81\n"
                                       "int k(void) { return 0; }\x81\n"
                                       "int z;\xfc");
                        },
                    .args = {"-Emnt", "J.C"},
                    .outcomes = exactly(0, BANNER + processing("J.C") + CONDITIONALS + PREPROCESS + NESTING + EXTRACT + DONE + end_tree({"f", "g", "h", "k"})),
                    .check =
                        [](const fs::path& run) {
                            expect_file(run / "J.ERR", ERR_HEADER);
                            // Line for line: literals out, the indented comment a
                            // blank, the column-1 comment's line "#" text (listed empty).
                            expect_file(run / "J.NST", NST_HEADER +
                                                           "   1: 0:      :\tchar *s\t=\n"
                                                           "   2: 0:◇    :\tint f(void) { return 0;\t}\n"
                                                           "   3: 0:      :\tchar c =\n"
                                                           "   4: 0:◇    :\tint g(void) { return 0;\t}\n"
                                                           "   5: 0:      :\tchar *t\t=\n"
                                                           "   6: 0:◇    :\t   int h(void) { return\t0; }\n"
                                                           "   7: 0:      :\t\n"
                                                           "   8: 0:◇    :\tint k(void) { return 0;\t}\x81\n"
                                                           "   9: 0:      :\tint z;\xfc\n"
                                                           "\n\n\n");
                        }});

    // --- Control bytes ------------------------------------------------------
    rows.push_back({.name = "nul_0x7f_and_0xff_everywhere",
                    // Dropped on reading, in the source and in its header alike.
                    .setup =
                        [](const fs::path& run) {
                            const std::string filler = std::string("\0\x7f\xff", 3);
                            write_file(run / "C.C", interleaved("#include \"C.H\"\n"
                                                                "int f(void) { return g(); }\n"
                                                                "#if X\n"
                                                                "int g(void) { return 0; }\n"
                                                                "#endif\n",
                                                                filler));
                            write_file(run / "C.H", interleaved("#define X 1\n", filler));
                        },
                    .args = {"-Emnt", "C.C"},
                    .outcomes = exactly(0, BANNER + processing("C.C") + CONDITIONALS + PREPROCESS + NESTING + EXTRACT + DONE + end_tree({"f", "g"})),
                    .check = [](const fs::path& run) { expect_file(run / "C.ERR", ERR_HEADER); }});
    rows.push_back({.name = "ctrl_z_ends_each_file",
                    // In the configuration (a [work] folder that does not exist
                    // follows it), the function list, a header and the source.
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "QUORIX.CFG", test_config() + "\x1a[work]\nnowhere\n");
                            write_file(run / "L.LST", "f\ny\nafter\n\x1ag\n");
                            write_file(run / "Z.H", "#define X 1\n\x1a#define Y 1\n");
                            write_file(run / "Z.C",
                                       "#include \"Z.H\"\n"
                                       "int f(void) { return g(); }\n"
                                       "#if defined(Y)\n"
                                       "int y(void) { return 0; }\n"
                                       "#endif\n"
                                       "int g(void) { return 0; }\n"
                                       "\x1aint after(void) { return 0; }\n");
                        },
                    .args = {"-E", "-fL.LST", "-t", "Z.C"},
                    .outcomes = exactly(0, BANNER + processing("Z.C") + PREPROCESS + EXTRACT + DONE + end_tree({"f"})),
                    .check = [](const fs::path& run) { expect_file(run / "Z.ERR", ERR_HEADER); }});
    rows.push_back({.name = "carriage_returns_without_line_feeds",
                    // One long line: a lone CR is a blank, not a line end.
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "R.C", "int f(void)\r{\r    return g();\r}\rint g(void) { return 0; }\r\r");
                        },
                    .args = {"-Emnt", "R.C"},
                    .outcomes = exactly(0, BANNER + processing("R.C") + CONDITIONALS + PREPROCESS + NESTING + EXTRACT + DONE + end_tree({"f", "g"})),
                    .check = [](const fs::path& run) { expect_file(run / "R.ERR", ERR_HEADER); }});

    // Names and texts are arguments of the formats, never formats.
    rows.push_back(ends_normally("percent_signs_in_names_and_texts", "%s%n.c",
                                 "#include \"%n%s%x\"\n#error %n%s%%d\n" + SMALL_SOURCE,
                                 "%s%n.c 1: ファイル %n%s%x がオープンできません\n"
                                 "%s%n.c 2: #error: %n%s%%d\n"));
    rows.back().args = {"-Et", "*.c"};

    // --- A full disk while each file is written -------------------------------
    // The work file and the check report fail with the disk-full error of
    // the preprocessor; each listing and report with its output-file text.
    const std::string head = BANNER + processing("S.C");
    const std::string extracted = PREPROCESS + EXTRACT + DONE + TOTALS;
    rows.push_back(full_disk("the_work_file", {"-n", "S.C"}, repeat(SMALL_SOURCE, 8),
                             head + PREPROCESS + fatal(PREPROCESS_FAILED)));
    rows.back().check = [](const fs::path& run) {
        EXPECT_EQ(fs::file_size(run / "QUORIX.TMP"), 64u) << "the work file stays as far as it got";
    };
    // An empty source leaves an empty work file: only the report outgrows the limit.
    rows.push_back(full_disk("the_check_report", {"-En", "S.C"}, "", head + PREPROCESS + fatal(PREPROCESS_FAILED)));
    rows.push_back(full_disk("the_conditional_listing", {"-m", "S.C"}, "", head + CONDITIONALS + fatal(OUTPUT_OPEN_FAILED)));
    rows.push_back(full_disk("the_include_tree", {"-I", "S.C"}, "", head + PREPROCESS + INCLUDE_TREE + fatal(OUTPUT_OPEN_FAILED)));
    rows.push_back(full_disk("the_nesting_listing", {"-n", "S.C"}, "", head + PREPROCESS + NESTING + fatal(OUTPUT_OPEN_FAILED)));
    // Far larger than the write buffer: the disk fills while lines are still
    // written, long before the listing is closed.  The work file fits.
    std::string numbered;
    for (int i = 0; i < 10000; ++i) numbered += "x" + std::to_string(i) + ";\n";
    rows.push_back(full_disk("the_middle_of_the_nesting_listing", {"-n", "S.C"}, numbered,
                             head + PREPROCESS + NESTING + fatal(OUTPUT_OPEN_FAILED), 100000));
    rows.push_back(full_disk("the_function_cross_reference", {"-X", "S.C"}, "",
                             head + PREPROCESS + FUNCTION_XREF + fatal(OUTPUT_OPEN_FAILED)));
    rows.push_back(full_disk("the_call_tree", {"-t", "S.C"}, "",
                             head + extracted + TREE + fatal("ﾌｧｲﾙがｵｰﾌﾟﾝできません。: TRE ﾌｧｲﾙ")));
    rows.push_back(full_disk("the_definition_report", {"-d", "S.C"}, "",
                             head + extracted + DEFINITIONS + fatal("ﾌｧｲﾙがｵｰﾌﾟﾝできません。: DEF ﾌｧｲﾙ")));
    rows.push_back(full_disk("the_call_site_report", {"-u", "S.C"}, "",
                             head + extracted + CALL_SITES + fatal("ﾌｧｲﾙがｵｰﾌﾟﾝできません。: USE ﾌｧｲﾙ")));
    rows.push_back(full_disk("the_cross_reference_report", {"-x", "S.C"}, "",
                             head + PREPROCESS + XREF + DONE + TOTALS + ALL_XREF +
                                 fatal("ﾌｧｲﾙがｵｰﾌﾟﾝできません。: XRF ﾌｧｲﾙ")));

    // --- Missing and unwritable folders ---------------------------------------
    const auto small_source = [](const fs::path& run) { write_file(run / "A.C", SMALL_SOURCE); };
    // The output folder is asked before the first source, so that no work is done to be lost.
    const std::string output_failure = BANNER + fatal(OUTPUT_OPEN_FAILED);
    const std::string work_failure = BANNER + processing("A.C") + PREPROCESS + fatal(WORK_FILE_UNUSABLE);
    rows.push_back({.name = "output_folder_missing", .setup = small_source, .args = {"-onowhere/", "A.C"},
                    .outcomes = exactly(1, output_failure)});
    rows.push_back({.name = "output_folder_is_a_file", .setup = small_source, .args = {"-oA.C/", "A.C"},
                    .outcomes = exactly(1, output_failure)});
    rows.push_back({.name = "output_folder_read_only",
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "A.C", SMALL_SOURCE);
                            make_read_only_folder(run / "ro");
                        },
                    .args = {"-oro/", "A.C"},
                    .outcomes = exactly(1, output_failure),
                    .needs_unprivileged = true});
    const auto work_folder = [](const std::string& folder) {
        return [folder](const fs::path& run) {
            write_file(run / "A.C", SMALL_SOURCE);
            write_file(run / "QUORIX.CFG", "[work]\n" + folder + "\n" + test_config());
        };
    };
    rows.push_back({.name = "work_folder_missing", .setup = work_folder("nowhere"), .args = {"-n", "A.C"},
                    .outcomes = exactly(1, work_failure)});
    rows.push_back({.name = "work_folder_is_a_file", .setup = work_folder("A.C"), .args = {"-n", "A.C"},
                    .outcomes = exactly(1, work_failure)});
    rows.push_back({.name = "work_folder_read_only",
                    .setup =
                        [work_folder](const fs::path& run) {
                            work_folder("ro")(run);
                            make_read_only_folder(run / "ro");
                        },
                    .args = {"-n", "A.C"},
                    .outcomes = exactly(1, work_failure),
                    .needs_unprivileged = true});
    rows.push_back({.name = "source_unreadable",
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "A.C", SMALL_SOURCE);
                            fs::permissions(run / "A.C", fs::perms::none);
                        },
                    .args = {"-n", "A.C"},
                    .outcomes = exactly(1, BANNER + processing("A.C") + PREPROCESS +
                                               fatal("\n\n入力ファイルのオープンに失敗しました")),
                    .needs_unprivileged = true});
    rows.push_back({.name = "input_folder_missing", .setup = small_source, .args = {"-inowhere/", "A.C"},
                    .outcomes = exactly(1, BANNER + fatal(NO_INPUT_FILE))});

    // --- Waiting for mends ------------------------------------------------------
    // A name read from the input folder is one path component: backslashes
    // in it neither climb nor leave the output folder.  The run folder is
    // three levels down inside the test's folder, so that an escape stays
    // inside the test's folder.
    const auto every_output_of_an_empty_source = [](const std::string& found_name) {
        return BANNER + processing(found_name) + EVERY_STEP + end_all({});
    };
    const auto backslash_path = [](const fs::path& run) {
        std::string path = (run.parent_path().parent_path() / "elsewhere" / "x.c").string();
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    };
    rows.push_back({.name = "source_name_with_a_backslash_path",
                    .setup =
                        [backslash_path](const fs::path& run) {
                            fs::create_directories(run.parent_path().parent_path() / "elsewhere");
                            write_file(run / backslash_path(run), "");
                        },
                    .args = {"*.c"},
                    .outcomes =
                        [=](const fs::path& run) {
                            return std::vector<Outcome>{{0, every_output_of_an_empty_source(backslash_path(run))}};
                        },
                    .check =
                        [backslash_path](const fs::path& run) {
                            EXPECT_TRUE(fs::is_empty(run.parent_path().parent_path() / "elsewhere"))
                                << "an output left the output folder";
                            std::string base = backslash_path(run);
                            base.resize(base.size() - 2);
                            EXPECT_TRUE(fs::exists(run / (base + ".NST")));
                        }});
    rows.push_back({.name = "source_name_climbing_with_dot_dot",
                    // With a folder a beside it, the name read as a path climbs out.
                    .setup =
                        [](const fs::path& run) {
                            fs::create_directory(run / "a");
                            write_file(run / "a\\..\\..\\..\\x.c", "");
                        },
                    .args = {"*.c"},
                    .outcomes = exactly(0, every_output_of_an_empty_source("a\\..\\..\\..\\x.c")),
                    .check =
                        [](const fs::path& run) {
                            fs::path up = run.parent_path().parent_path();
                            for (const char* ext : {".MCR", ".NST", ".ICT", ".XRF"})
                                EXPECT_FALSE(fs::exists(up / (std::string("x") + ext))) << "x" << ext << " climbed out";
                            EXPECT_TRUE(fs::exists(run / "a\\..\\..\\..\\x.NST"));
                        }});
    rows.push_back({.name = "source_name_with_a_shift_jis_0x5c_trail_byte",
                    // 0x95 0x5C is one double-byte character.
                    .setup = [](const fs::path& run) { write_file(run / "\x95\x5c.c", SMALL_SOURCE); },
                    .args = {"-n", "*.c"},
                    .outcomes = exactly(0, BANNER + processing("\x95\x5c.c") + PREPROCESS + NESTING + DONE + end_per_file_only()),
                    .check = [](const fs::path& run) { EXPECT_TRUE(fs::exists(run / "\x95\x5c.NST")); }});
    rows.push_back(ends_normally("include_of_dev_zero", "D.C", "#include \"/dev/zero\"\n" + SMALL_SOURCE,
                                 "D.C 1: ファイル /dev/zero がオープンできません\n"));
    rows.back().seconds = 30;
    rows.push_back(ends_normally("include_of_a_fifo", "D.C", "#include \"F.H\"\n" + SMALL_SOURCE,
                                 "D.C 1: ファイル F.H がオープンできません\n"));
    rows.back().setup = [setup = rows.back().setup](const fs::path& run) {
        ASSERT_EQ(::mkfifo((run / "F.H").c_str(), 0600), 0);
        setup(run);
    };
    rows.back().seconds = 30;
    rows.push_back({.name = "nesting_listing_of_100000_lines_each_opening_a_brace",
                    .setup = [](const fs::path& run) { write_file(run / "B.C", repeat("{\n", 100000)); },
                    .args = {"-n", "B.C"},
                    .outcomes = exactly(0, BANNER + processing("B.C") + PREPROCESS + NESTING + DONE + end_per_file_only()),
                    .check =
                        [](const fs::path& run) {
                            expect_file_ends_with(run / "B.NST", "《注意：ファイル全体で「｛」の数が多すぎます》\n");
                        }});
    // #error gives its line feed back and reads it again: the counter steps
    // past 2147483647 and wraps around.
    rows.push_back(ends_normally("line_number_past_the_largest", "W.C", "#line 2147483647\n#error top\n#error next\n" + SMALL_SOURCE,
                                 "W.C 2147483647: #error: top\n"
                                 "W.C -2147483648: #error: next\n"));
    rows.push_back({.name = "configuration_line_starting_with_nul",
                    // An empty line: the [work] folder stays the current one.
                    .setup =
                        [](const fs::path& run) {
                            write_file(run / "A.C", SMALL_SOURCE);
                            write_file(run / "QUORIX.CFG", std::string("[work]\n\0nowhere\n", 16) + test_config());
                            write_file(run / "L.LST", std::string("\0g\nf\n", 5));
                        },
                    .args = {"-fL.LST", "-t", "A.C"},
                    .outcomes = exactly(0, BANNER + processing("A.C") + PREPROCESS + EXTRACT + DONE + end_tree({"f"}))});
    return rows;
}

// ---------------------------------------------------------------------------
// Running one row.

struct RunResult {
    int status = -1;
    std::string console;
    std::string errors;  // standard error: sanitizer reports
    bool killed = false;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
constexpr long long MEMORY_LIMIT_MB = 4096;

// The environment of a run: the console forced raw, the memory bound for
// a sanitized binary (which reserves more address space than any limit).
std::vector<std::string> run_environment() {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=hard_rss_limit_mb=" + std::to_string(MEMORY_LIMIT_MB);
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        if (entry.rfind("QUORIX_CONSOLE=", 0) == 0) continue;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
            asan = entry + ":hard_rss_limit_mb=" + std::to_string(MEMORY_LIMIT_MB);
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("QUORIX_CONSOLE=raw");
    env.push_back(asan);
    return env;
}

// <chrono> cannot be compiled here: its texts have no Shift-JIS form.
long long monotonic_ms() {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

RunResult run_bounded(const fs::path& dir, const std::vector<std::string>& args, int seconds, long long file_size_limit) {
    std::vector<std::string> env = run_environment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "./quorix";
    std::vector<char*> argv = {program.data()};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::close(err[0]);
        ::close(err[1]);
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        if (file_size_limit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit fsize = {static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
            ::setrlimit(RLIMIT_FSIZE, &fsize);
        }
        if (!SANITIZED) {
            rlim_t bytes = static_cast<rlim_t>(MEMORY_LIMIT_MB) << 20;
            struct rlimit as = {bytes, bytes};
            ::setrlimit(RLIMIT_AS, &as);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);

    RunResult result;
    const long long deadline = monotonic_ms() + seconds * 1000LL;
    struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.console, &result.errors};
    int open_pipes = 2;
    while (open_pipes > 0) {
        const long long left = deadline - monotonic_ms();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            result.killed = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(std::min(left, 1000LL))) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[65536];
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return result;
}

const std::vector<Row>& table() {
    static const std::vector<Row> rows = hostile_rows();
    return rows;
}

class Hostile : public ::testing::TestWithParam<size_t> {};

TEST_P(Hostile, EndsAsItsRowSays) {
    const Row& row = table()[GetParam()];
    if (row.needs_unprivileged && ::geteuid() == 0)
        GTEST_SKIP() << "running as root, whom file permissions do not stop";

    quorix::test::TempDir root;
    fs::path run = root.path() / "up1" / "up2" / "run";
    fs::create_directories(run);
    fs::create_symlink(QUORIX_BINARY, run / "quorix");
    write_file(run / "QUORIX.CFG", test_config());
    row.setup(run);
    if (HasFatalFailure()) return;

    std::vector<Outcome> outcomes = row.outcomes(run);

    RunResult result = run_bounded(run, row.args, row.seconds, row.file_size_limit);
    ASSERT_FALSE(result.killed) << "the run did not end within " << row.seconds << " s\n" << result.errors;

    bool matched = false;
    for (const Outcome& o : outcomes) matched = matched || (o.status == result.status && o.console == result.console);
    if (!matched) {
        ADD_FAILURE() << "exit status " << result.status << "; standard error:\n" << result.errors;
        for (const Outcome& o : outcomes)
            ADD_FAILURE() << "expected exit status " << o.status << ", console: "
                          << describe_difference(o.console, result.console);
    }
    if (row.check) row.check(run);
}

INSTANTIATE_TEST_SUITE_P(Rows, Hostile, ::testing::Range<size_t>(0, table().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return table()[info.param].name; });

}  // namespace
