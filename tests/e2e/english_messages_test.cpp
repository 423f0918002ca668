// The failures of an English run name their culprit: the option, the file
// or folder and why it could not be used, the configuration, the work
// folder and the section of the configuration that set it.  Each row is a
// run of the built program with the last line it must show, written here.
// The language is the last --lang, else QUORIX_LANG, and an option error
// in front of --lang is already told in its language.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {
namespace {

// Failing runs are held as a table, and one parameterized test plays them back. A test instance
// gets an index, looks its row up in rows(), fills a fresh folder with the files common to the
// rows, lets the row's setup add its own, then runs the program with the row's arguments and
// environment. It compares the exit status and the end of the console text. A separate test sets
// the option and the environment variable against each other.
struct Row {
    // Becomes the test's name in gtest, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> args;
    std::string message;  // the failure's text, between its line feeds
    // Left empty by rows that need only the common files. A row that sets env but no setup must
    // write {} here, as members are initialized in order.
    std::function<void(const fs::path&)> setup = {};
    std::vector<std::string> env = {};
};

// Puts a [work] section in front of the default configuration: "nowork" gives "[work]", "nowork",
// then the default text. The folder goes in without a slash, while the expected messages show it
// as nowork/.
std::string with_work_folder(const std::string& folder) {
    return "[work]\n" + folder + "\n" + default_test_config();
}

const std::vector<Row>& rows() {
    // Built on the first call and then shared, so the suite's size, the test names and the test
    // body index the same rows whatever the order of static initialization.
    static const std::vector<Row> table = {
        {"unknown_long_option", {"--lang=en", "--bogus", "A.C"},
         "Invalid option: --bogus is not an option of this program"},
        {"unknown_letter", {"--lang=en", "-dq", "A.C"}, "Invalid option: the letter q of -dq is not an option"},
        {"depth_with_letters", {"--lang=en", "-t5d", "A.C"},
         "Invalid option: -t5d: only decimal digits may follow -t"},
        {"value_missing", {"--lang=en", "--config"}, "Invalid option: --config needs a value"},
        {"flag_given_a_value", {"--lang=en", "--recursive=yes", "A.C"}, "Invalid option: --recursive takes no value"},
        {"value_refused", {"--lang=en", "--jobs=0", "A.C"}, "Invalid option: --jobs=0"},
        {"language_refused", {"--lang=fr", "A.C"}, "Invalid option: --lang=fr", {}, {"QUORIX_LANG=en"}},
        {"error_before_the_language_option", {"-q", "--lang=en", "A.C"},
         "Invalid option: the letter q of -q is not an option"},
        {"language_from_the_environment", {"-q", "A.C"}, "Invalid option: the letter q of -q is not an option", {},
         {"QUORIX_LANG=en"}},
        {"missing_configuration", {"--lang=en", "--config=none.cfg", "A.C"},
         "Cannot open the configuration file: none.cfg is missing"},
        {"configuration_is_a_folder", {"--lang=en", "--config=sub", "A.C"},
         "Cannot open the configuration file: sub is a folder"},
        {"missing_function_list", {"--lang=en", "-fNO.TXT", "A.C"},
         "Cannot open the function list file: NO.TXT is missing"},
        {"nothing_matches", {"--lang=en", "-n", "nothere.c", "none*.c"},
         "No input file given, or none of them was found: no file matches nothere.c, none*.c"},
        {"nothing_matches_in_the_input_folder", {"--lang=en", "-n", "-isrc", "a.c"},
         "No input file given, or none of them was found: no file matches a.c (the -i folder: src/ is missing)"},
        {"nothing_matches_in_an_input_folder", {"--lang=en", "-n", "-isub", "a.c"},
         "No input file given, or none of them was found: no file matches a.c (the -i folder: sub/)"},
        {"no_file_argument", {"--lang=en", "-n", "--config", "QUORIX.CFG"},
         "No input file given, or none of them was found: no source file was named"},
        {"no_listed_file_found", {"--lang=en", "-n", "--files-from", "gone.lst", "x.c"},
         "No input file given, or none of them was found: no file matches the sources of gone.lst, x.c"},
        {"output_folder_is_a_file", {"--lang=en", "-oA.C/", "A.C"},
         "Cannot open the output file: the output folder (-o) A.C/ is not a folder"},
        {"work_folder_missing", {"--lang=en", "-n", "A.C"},
         "Cannot use the work file: the work folder nowork/ (set by [work] in ./QUORIX.CFG): nowork/ is missing",
         [](const fs::path& dir) { write_file(dir / "QUORIX.CFG", with_work_folder("nowork")); }},
        {"work_folder_is_a_file", {"--lang=en", "-n", "A.C"},
         "Cannot use the work file: the work folder A.C/ (set by [work] in ./QUORIX.CFG): A.C/ is not a folder",
         [](const fs::path& dir) { write_file(dir / "QUORIX.CFG", with_work_folder("A.C")); }},
        {"preprocessing_failed", {"--lang=en", "-n", "U.C"}, "Error while preprocessing: U.C 2: Comment not closed"},
        {"file_list_missing", {"--lang=en", "--files-from=no.lst"}, "Cannot read the file list: no.lst is missing"},
        {"database_missing", {"--lang=en", "--compile-commands=no.json"},
         "Cannot open the compilation database: no.json is missing"},
        {"database_not_json", {"--lang=en", "--compile-commands=bad.json"},
         "The compilation database bad.json has a JSON error at line 2, column 1"},
        {"database_entry_without_file", {"--lang=en", "--compile-commands=nofile.json"},
         "In the compilation database nofile.json, entry 1 has no \"file\""},
        {"database_flag_without_value", {"--lang=en", "--compile-commands=flag.json"},
         "In the compilation database flag.json, entry 1 has no value after -I"},
    };
    return table;
}

class EnglishMessage : public ::testing::TestWithParam<size_t> {};

TEST_P(EnglishMessage, NamesTheCulprit) {
    const Row& row = rows()[GetParam()];
    TempDir run_dir;
    const fs::path dir = run_dir.path();
    install_program(dir, default_test_config());
    // Also stands in for a folder: the rows with -oA.C/ and with A.C under [work] need it to be a
    // plain file.
    write_file(dir / "A.C", "int a;\n");
    write_file(dir / "U.C", "int u;\n/* open\n");
    write_file(dir / "bad.json", "[\n");
    // Names a source that is not created here; the list itself exists, so the run gets past
    // reading it and fails for want of a source.
    write_file(dir / "gone.lst", "gone.c\n");
    write_file(dir / "nofile.json", "[{\"directory\": \".\", \"command\": \"cc -c x.c\"}]\n");
    // -I is the last argument, so nothing follows it as its value.
    write_file(dir / "flag.json", "[{\"directory\": \".\", \"file\": \"A.C\", \"arguments\": [\"cc\", \"-I\"]}]\n");
    // Exists but stays empty: --config=sub meets a folder, and -isub finds no a.c in it. The src
    // of the -isrc row is deliberately not created.
    fs::create_directories(dir / "sub");
    // Comes after the common files and before the run, so the work folder rows can put their own
    // QUORIX.CFG in place.
    if (row.setup) row.setup(dir);

    const RunResult result = run_program(dir, row.args, row.env);
    EXPECT_EQ(result.status, 1);
    // The line feeds in front pin the start of the message as well as its end: extra words before
    // "Invalid option" would fail the row. Whatever the console shows earlier is not compared.
    const std::string ending = "\n\n" + row.message + "\n\n\x1b[>5l";
    EXPECT_TRUE(result.console.ends_with(ending)) << "console:\n" << result.console;
}

// The range excludes its end, so the indices run from 0 to size - 1 and a row added to the table
// is run without a change here.
INSTANTIATE_TEST_SUITE_P(Rows, EnglishMessage, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return rows()[info.param].name; });

TEST(Language, TheOptionWinsOverTheEnvironment) {
    TempDir run_dir;
    install_program(run_dir.path(), default_test_config());
    // The two settings disagree, so the Japanese ending can only come from the option. No source
    // is written, so nothere.c cannot be found and the run must fail.
    const RunResult result = run_program(run_dir.path(), {"--lang=ja", "-n", "nothere.c"}, {"QUORIX_LANG=en"});
    EXPECT_EQ(result.status, 1);
    // The classic text, in Shift-JIS, without a culprit.
    EXPECT_TRUE(result.console.ends_with("\n\n\x93\xfc\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x8e\x77"
                                         "\x92\xe8\x82\xaa\x96\xb3\x82\xa2\x81\x41\x82\xdc\x82\xbd\x82\xcd\x96\xb3"
                                         "\x8c\xf8\x82\xc5\x82\xb7\n\n\x1b[>5l"))
        << result.console;
}

}  // namespace
}  // namespace quorix::test
