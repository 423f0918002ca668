// Where a run finds QUORIX.CFG: beside the program first, then in the
// configuration folder of the installation the program stands in
// (<prefix>/etc/quorix/ for a program in <prefix>/bin/).  The two
// configurations here differ in one keyword, so the definitions report
// tells which of them the run read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {
namespace {

enum class Read { Beside, Installed, None };

struct Row {
    const char* name;
    bool beside;
    bool installed;
    bool through_path;  // started by its bare name, found through PATH
    Read expected;
};

// The keyword that hides one of the two functions of the source.
std::string config_hiding(const std::string& function) {
    return default_test_config() + "\n[keywords]\n" + function + "\n";
}

// prefix/bin/quorix with the configurations the row places, and src/a.c.
void place(const fs::path& prefix, const Row& row) {
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "src");
    fs::create_directories(prefix / "out");
    install_program(prefix / "bin", std::nullopt);
    if (row.beside) write_file(prefix / "bin" / "QUORIX.CFG", config_hiding("alpha"));
    if (row.installed) {
        fs::create_directories(prefix / "etc" / "quorix");
        write_file(prefix / "etc" / "quorix" / "QUORIX.CFG", config_hiding("beta"));
    }
    write_file(prefix / "src" / "a.c", "int alpha(void) { return 0; }\nint beta(void) { return alpha(); }\n");
}

// The status of a -d run over src/a.c, with the definitions report in out/.
int run(const fs::path& prefix, const Row& row) {
    if (!row.through_path) return run_program(prefix / "bin", {"-d", "-i../src/", "-o../out/", "a.c"}).status;
    const std::string command = "cd '" + prefix.string() + "' && QUORIX_CONSOLE=raw PATH='" + (prefix / "bin").string() +
                                ":/usr/bin:/bin' quorix -d -isrc/ -oout/ a.c >console 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConfigLocation, BesideTheProgramFirstThenTheInstalledFolder) {
    const Row rows[] = {
        {"both", true, true, false, Read::Beside},
        {"beside_only", true, false, false, Read::Beside},
        {"installed_only", false, true, false, Read::Installed},
        {"installed_only_through_path", false, true, true, Read::Installed},
        {"both_through_path", true, true, true, Read::Beside},
        {"neither", false, false, false, Read::None},
    };
    for (const Row& row : rows) {
        TempDir dir;
        place(dir.path(), row);
        const int status = run(dir.path(), row);
        const fs::path def = dir.path() / "out" / "QUORIX.DEF";
        if (row.expected == Read::None) {
            EXPECT_EQ(status, 1) << row.name;
            EXPECT_FALSE(fs::exists(def)) << row.name;
            continue;
        }
        ASSERT_EQ(status, 0) << row.name;
        const std::string report = read_file(def);
        const bool read_beside = report.find("beta") != std::string::npos && report.find("alpha") == std::string::npos;
        const bool read_installed = report.find("alpha") != std::string::npos && report.find("beta") == std::string::npos;
        EXPECT_TRUE(row.expected == Read::Beside ? read_beside : read_installed) << row.name << "\n" << report;
    }
}

// A configuration beside the program that cannot be read is reported, not
// passed over for the installed one.
TEST(ConfigLocation, AnUnreadableFileBesideTheProgramIsNotPassedOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const Row row{"unreadable_beside", true, true, false, Read::None};
    place(dir.path(), row);
    fs::permissions(dir.path() / "bin" / "QUORIX.CFG", fs::perms::none);
    EXPECT_EQ(run(dir.path(), row), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "QUORIX.DEF"));
}

}  // namespace
}  // namespace quorix::test
