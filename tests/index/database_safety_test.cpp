// The database is changed whole or not at all: a FILE that is no QUORIX
// database (or a newer one, or a damaged one) ends the run before any
// work with status 1 and a message naming it, and stays as it was; a run
// killed at any moment leaves the previous database whole, answering as
// before or, once the run has committed, as after; two runs on one
// database take turns.  A full disk is a file-size limit here: the
// writes fail as they would on a full disk.
#include <sqlite3.h>
#include <signal.h>
#include <unistd.h>

#include <sys/wait.h>
#include <time.h>

#include <cstdlib>

#include <functional>
#include <random>

#include "index/index_fixture.hpp"
#include "index/index_stream.hpp"
#include "index/index_writer.hpp"
#include "index/schema.hpp"
#include "index/sqlite_db.hpp"
#include "platform/new_file.hpp"

namespace quorix::test {
namespace {

namespace fs = std::filesystem;

double seconds_now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void sleep_seconds(double s) {
    timespec t{static_cast<time_t>(s), static_cast<long>((s - static_cast<double>(static_cast<time_t>(s))) * 1e9)};
    nanosleep(&t, nullptr);
}

void make_sqlite(const fs::path& path, const std::string& sql) {
    index::Database db(path.string(), false);
    db.exec(sql);
}

struct BadFile {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* message;  // part of the console text after the file's name
};

const BadFile BAD_FILES[] = {
    {"random bytes",
     [](const fs::path& p) {
         std::mt19937 random(21);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         write_file(p, bytes);
     },
     "not a QUORIX database"},
    {"an empty file", [](const fs::path& p) { write_file(p, ""); }, "not a QUORIX database"},
    {"another SQLite database",
     [](const fs::path& p) { make_sqlite(p, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine');"); },
     "not a QUORIX database"},
    {"a newer QUORIX database",
     [](const fs::path& p) {
         make_sqlite(p, "PRAGMA application_id = " + std::to_string(index::APPLICATION_ID) +
                            "; PRAGMA user_version = " + std::to_string(index::SCHEMA_VERSION + 1) +
                            "; CREATE TABLE later(x);");
     },
     "newer than this program's"},
    {"a damaged QUORIX database",
     [](const fs::path& p) {
         make_sqlite(p, "PRAGMA application_id = " + std::to_string(index::APPLICATION_ID) +
                            "; CREATE TABLE t(x); INSERT INTO t VALUES(randomblob(20000));");
         // The schema page (page 1 past its 100-byte header) overwritten.
         std::string bytes = read_file(p);
         for (size_t i = 100; i < 4096 && i < bytes.size(); ++i) bytes[i] = '\x5A';
         write_file(p, bytes);
     },
     "the database cannot be read"},
};

TEST(DatabaseSafety, UnusableFilesEndTheRunAndStayAsTheyWere) {
    for (const BadFile& bad : BAD_FILES) {
        TempDir dir;
        lay_tree(dir.path());
        const fs::path db = dir.path() / "index.db";
        bad.make(db);
        const std::string before = read_file(db);
        const RunResult r = run_program(dir.path(), {"--db=index.db", "--recursive", "*.c"});
        EXPECT_TRUE(r.exited) << bad.what;
        EXPECT_EQ(r.status, 1) << bad.what;
        const size_t named = r.console.find("index.db: ");
        EXPECT_NE(named, std::string::npos) << bad.what << "\n" << r.console;
        EXPECT_NE(r.console.find(bad.message, named), std::string::npos) << bad.what << "\n" << r.console;
        EXPECT_EQ(read_file(db), before) << bad.what;
        EXPECT_FALSE(fs::exists(dir.path() / "index.db-wal")) << bad.what;
        // Checked before the first source: no report was written.
        EXPECT_FALSE(fs::exists(dir.path() / "QUORIX.DEF")) << bad.what;
    }
}

TEST(DatabaseSafety, AFirstRunEndedBeforeItsCommitLeavesAFileTheNextRunTakesUp) {
    // What a first run leaves when it ends before its commit: the marked,
    // empty file it made first.
    TempDir dir;
    lay_tree(dir.path());
    make_sqlite(dir.path() / "index.db", "PRAGMA application_id = " + std::to_string(index::APPLICATION_ID));
    const RunResult r = run_program(dir.path(), {"--db=index.db", "--recursive", "*.c"});
    ASSERT_EQ(r.status, 0) << r.console;
    index::Database db((dir.path() / "index.db").string(), true);
    EXPECT_EQ(db.integer("PRAGMA user_version"), index::SCHEMA_VERSION);
    EXPECT_EQ(db.integer("SELECT count(*) FROM functions"), 3);
}

// A tree of many sources whose functions all end in suffix, so that the
// answers tell which run's state a database holds; with count, only the
// first count sources are written.
void write_generated_tree(const fs::path& dir, const std::string& suffix, int count = 150) {
    fs::create_directories(dir / "gen");
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (int f = 0; f < 20; ++f) {
            const std::string name = "f" + std::to_string(i) + "_" + std::to_string(f) + suffix;
            text += "int " + name + "(int v)\n{\n    int local_" + std::to_string(f) + " = v * " +
                    std::to_string(f) + ";\n    return common(local_" + std::to_string(f) + ");\n}\n";
        }
        write_file(dir / "gen" / ("g" + std::to_string(i) + ".c"), text);
    }
}

// "old", "new" (the first changed sources' functions new, the others'
// old) or what else the database at path holds.
std::string state_of(const fs::path& path, int changed = 150) {
    index::Database db(path.string(), true);
    EXPECT_EQ(db.integer("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check != 'ok'"), 0);
    const std::int64_t old_rows = db.integer(
        "SELECT count(*) FROM functions fn JOIN names n ON n.id = fn.name WHERE n.name GLOB '*_old'");
    const std::int64_t new_rows = db.integer(
        "SELECT count(*) FROM functions fn JOIN names n ON n.id = fn.name WHERE n.name GLOB '*_new'");
    if (old_rows == 3000 && new_rows == 0) return "old";
    if (new_rows == changed * 20 && old_rows == 3000 - changed * 20) return "new";
    return "mixed: " + std::to_string(old_rows) + " old, " + std::to_string(new_rows) + " new";
}

// Killed while every source is redone, and while most are taken back from
// the database (incremental) and a few redone.
struct KilledRun {
    const char* what;
    int changed;  // the first sources whose functions get new names
};
const KilledRun KILLED_RUNS[] = {{"every source changed", 150}, {"a tenth changed, the rest taken back", 15}};

TEST(DatabaseSafety, AKilledRunLeavesThePreviousDatabaseWhole) {
    for (const KilledRun& row : KILLED_RUNS) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        install_program(dir.path(), default_test_config());
        write_generated_tree(dir.path(), "_old");
        const double start = seconds_now();
        ASSERT_EQ(run_program(dir.path(), {"--db=index.db", "--recursive", "*.c"}).status, 0);
        const double full = seconds_now() - start;
        ASSERT_EQ(state_of(dir.path() / "index.db"), "old");

        write_generated_tree(dir.path(), "_new", row.changed);
        // Killed at moments spread over a whole run, the last ones late in it,
        // where the database is written; Ctrl-C and kill -9 alike.
        const int tries = 16;
        for (int k = 0; k < tries; ++k) {
            const double delay = full * (0.3 + 0.8 * k / tries);
            const StartedRun run = start_program(dir.path(), {"--db=index.db", "--recursive", "*.c"});
            sleep_seconds(delay);
            ::kill(run.pid, k % 2 == 0 ? SIGKILL : SIGINT);
            wait_program(run);
            const std::string state = state_of(dir.path() / "index.db", row.changed);
            if (state == "new") break;  // this run committed before the signal came
            EXPECT_EQ(state, "old") << "signal after " << delay << " s";
        }
        ASSERT_EQ(run_program(dir.path(), {"--db=index.db", "--recursive", "*.c"}).status, 0);
        EXPECT_EQ(state_of(dir.path() / "index.db", row.changed), "new");
    }
}

TEST(DatabaseSafety, AKilledFirstRunLeavesNoDatabaseOrAWholeOne) {
    TempDir dir;
    install_program(dir.path(), default_test_config());
    write_generated_tree(dir.path(), "_old");
    const double start = seconds_now();
    ASSERT_EQ(run_program(dir.path(), {"--db=index.db", "--recursive", "*.c"}).status, 0);
    const double full = seconds_now() - start;
    const int tries = 12;
    for (int k = 0; k < tries; ++k) {
        fs::remove(dir.path() / "index.db");
        const double delay = full * (0.3 + 0.8 * k / tries);
        const StartedRun run = start_program(dir.path(), {"--db=index.db", "--recursive", "*.c"});
        sleep_seconds(delay);
        ::kill(run.pid, k % 2 == 0 ? SIGKILL : SIGINT);
        wait_program(run);
        // Nothing under the name until the database is whole.
        if (fs::exists(dir.path() / "index.db")) {
            EXPECT_EQ(state_of(dir.path() / "index.db"), "old") << delay << " s";
        }
    }
    // What a killed run left under its private name is no concern of the next.
    fs::remove(dir.path() / "index.db");
    ASSERT_EQ(run_program(dir.path(), {"--db=index.db", "--recursive", "*.c"}).status, 0);
    EXPECT_EQ(state_of(dir.path() / "index.db"), "old");
}

TEST(DatabaseSafety, AFullDiskLeavesThePreviousDatabaseWhole) {
    TempDir dir;
    install_program(dir.path(), default_test_config());
    write_generated_tree(dir.path(), "_old");
    ASSERT_EQ(run_program(dir.path(), {"-d", "--db=index.db", "--recursive", "g1*.c"}).status, 0);
    const std::string before = read_file(dir.path() / "index.db");
    fs::remove_all(dir.path() / "gen");
    write_generated_tree(dir.path(), "_new");
    // Files may grow to a little more than the old database (in 1 KiB
    // blocks): the new one, of all 150 sources, cannot be written.
    const std::string blocks = std::to_string(before.size() / 1024 + 64);
    write_file(dir.path() / "full.sh", "trap '' XFSZ\nulimit -f " + blocks +
                                           "\nQUORIX_CONSOLE=raw ./quorix -d --db=index.db --recursive '*.c' > console.txt\n");
    const std::string command = "cd '" + dir.path().string() + "' && bash full.sh";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string console = read_file(dir.path() / "console.txt");
    EXPECT_NE(console.find("index.db: the database could not be written"), std::string::npos) << console;
    index::Database db((dir.path() / "index.db").string(), true);
    EXPECT_EQ(db.integer("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check != 'ok'"), 0);
    EXPECT_EQ(db.integer("SELECT count(*) FROM names WHERE name GLOB '*_new'"), 0);
    EXPECT_EQ(db.integer("SELECT count(*) FROM names WHERE name GLOB 'f1*_old'"), 1220);
}

// A new database that cannot be written whole leaves nothing: no file
// under the name, none under the run's private name.
TEST(DatabaseSafety, AFullDiskLeavesNoNewDatabase) {
    TempDir dir;
    install_program(dir.path(), default_test_config());
    write_generated_tree(dir.path(), "_new");
    write_file(dir.path() / "full.sh", "trap '' XFSZ\nulimit -f 64\n"
                                       "QUORIX_CONSOLE=raw ./quorix --db=index.db --recursive '*.c' > console.txt\n");
    const std::string command = "cd '" + dir.path().string() + "' && bash full.sh";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string console = read_file(dir.path() / "console.txt");
    EXPECT_NE(console.find("index.db: the database could not be written"), std::string::npos) << console;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("index.db")) << entry.path();
}

TEST(DatabaseSafety, TwoRunsOnOneDatabaseTakeTurns) {
    TempDir one, two;
    install_program(one.path(), default_test_config());
    write_generated_tree(one.path(), "_old");
    lay_tree(two.path());
    const std::string shared = (one.path() / "shared.db").string();
    const StartedRun first = start_program(one.path(), {"--db=" + shared, "--recursive", "*.c"});
    const StartedRun second = start_program(two.path(), {"--db=" + shared, "--recursive", "*.c"});
    const RunResult a = wait_program(first);
    const RunResult b = wait_program(second);
    EXPECT_EQ(a.status, 0) << a.console;
    EXPECT_EQ(b.status, 0) << b.console;
    index::Database db(shared, true);
    EXPECT_EQ(db.integer("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check != 'ok'"), 0);
    // One run's sources or the other's, never both.
    const std::int64_t sources = db.integer("SELECT count(*) FROM sources");
    EXPECT_TRUE(sources == 150 || sources == 2) << sources;
}

// A new database is given its name at the commit; when another run gave
// the name to its own meanwhile, this run's database replaces its contents
// whole, and the private name goes.
TEST(DatabaseSafety, ANameTakenMeanwhileGetsTheNewDatabaseCopiedIn) {
    TempDir dir(true);
    lay_tree(dir.path());
    const RunResult other = run_program(dir.path(), {"--db=QUORIX.DB", "--recursive", "*.c"});
    ASSERT_EQ(other.status, 0) << other.console;
    const std::string path = (dir.path() / "QUORIX.DB").string();
    auto name = std::make_unique<index::PrivateDatabase>(platform::private_sibling_name(path));
    const std::string made = name->path();
    auto db = index::open_new_database(made);
    db->exec("BEGIN IMMEDIATE");
    db->exec(index::table_statements());
    db->exec("INSERT INTO meta(key, value) VALUES('format', 'this run')");
    db->exec("PRAGMA application_id = " + std::to_string(index::APPLICATION_ID) +
             "; PRAGMA user_version = " + std::to_string(index::SCHEMA_VERSION));
    index::OpenIndex(path, std::move(db), std::move(name)).commit(nullptr);
    EXPECT_FALSE(fs::exists(made));
    index::Database result(path, true);
    EXPECT_EQ(result.integer("SELECT count(*) FROM meta WHERE value = 'this run'"), 1);
    EXPECT_EQ(result.integer("SELECT count(*) FROM sources"), 0);
    EXPECT_EQ(result.integer("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check != 'ok'"), 0);
}

}  // namespace
}  // namespace quorix::test
