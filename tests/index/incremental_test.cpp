// Incremental runs: a run on the database of an earlier run takes back the
// stored results of every source whose bytes, files read and lookups are
// unchanged, and leaves exactly what a full run over the same tree leaves.
// A small tree is run in full with --db, changed in one way, and run
// again; a full run on a fresh database over the changed tree, in the same
// folder after the same first run, is the expectation: the same status, console and bytes of every
// file, and a database that answers the same.  The run number each stored
// row keeps tells which sources the second run redid.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "index/canonical_rows.hpp"
#include "index/index_fixture.hpp"
#include "index/sqlite_db.hpp"
#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {
namespace {

const std::map<std::string, std::string> TREE = {
    {"src/a.c",
     "#include \"common.h\"\n/* the first */\nint alpha(int v)\n{\n#ifdef FEATURE\n    v = feature(v);\n#endif\n"
     "    return beta(v) + LIMIT;\n}\n"},
    {"src/b.c", "#include \"common.h\"\nint beta(int v)\n{\n    if (v > 0) return gamma_c(v - 1);\n    return 0;\n}\n"},
    {"src/c.c", "#include \"only_c.h\"\nint gamma_c(int v) { return delta(v) * FACTOR; }\n"},
    {"src/sub/d.c",
     "#include \"local.h\"\nstatic int delta_helper(int v) { return v; }\n"
     "int delta(int v) { return delta_helper(v) + alpha(LOCAL); }\n"},
    {"inc/common.h", "#ifndef COMMON_H\n#define COMMON_H\n#define LIMIT 3\nint beta(int v);\n#endif\n"},
    {"inc/only_c.h", "#define FACTOR 2\n"},
    {"src/sub/local.h", "#define LOCAL 1\n"},
    // The first folder of the search, with no header the sources include.
    {"pre/other.h", "#define OTHER 1\n"},
};

const std::vector<std::string> ARGS = {"-c",          "-E",          "-dunxXmIt",       "--include-dir=pre", "--include-dir=inc",
                                       "--db=QUORIX.DB", "--json=run.json", "--metrics=metrics.csv", "--tags=tags",
                                       "--html=site", "--recursive", "*.c"};

const std::set<std::string> ALL = {"src/a.c", "src/b.c", "src/c.c", "src/sub/d.c"};

struct Change {
    const char* what;
    std::function<void(const fs::path& dir)> change;
    std::vector<std::string> args;  // added in front of the run's
    std::set<std::string> redone;   // the sources the incremental run redoes
    int status = 0;                 // of the runs after the change
    bool written = true;            // the runs after the change write the database
    // The incremental run finds nothing changed: it gives the recorded
    // console and status and writes nothing, the database included.
    bool replayed = false;
    // The file arguments of the runs after the change, for "*.c".
    std::vector<std::string> files = {};
};

// Runs sql on the database of the run before, when there is one.
// The run's record is made another run's: a run that finds every file as
// recorded gives the recorded outputs without looking at the stored
// results.  What it tells of the outputs stays: the listings stand.
void change_stored_parts(const fs::path& dir, const std::string& sql) {
    if (!fs::exists(dir / "QUORIX.DB")) return;
    index::Database db((dir / "QUORIX.DB").string(), false);
    db.exec(sql);
    db.exec("UPDATE run_record SET key = zeroblob(32)");
}

void touch(const fs::path& file) { fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5)); }

// New bytes of the same number, with the time the file had.
void edit_keeping_size_and_time(const fs::path& file) {
    const auto time = fs::last_write_time(file);
    std::string bytes = read_file(file);
    bytes[0] = bytes[0] == 'x' ? 'y' : 'x';
    write_file(file, bytes);
    fs::last_write_time(file, time);
}

const Change CHANGES[] = {
    {"edit a source",
     [](const fs::path& d) { write_file(d / "src/b.c", TREE.at("src/b.c") + "int beta2(void) { return beta(2); }\n"); },
     {},
     {"src/b.c"}},
    {"edit a header",
     [](const fs::path& d) { write_file(d / "inc/common.h", "#define EXTRA 1\n" + TREE.at("inc/common.h")); },
     {},
     {"src/a.c", "src/b.c"}},
    // The rows of a source that is not redone change too: alpha of a.c
    // loses its caller, and delta_helper its last row.
    {"edit a source so that another's rows change",
     [](const fs::path& d) { write_file(d / "src/sub/d.c", "#include \"local.h\"\nint delta(int v) { return v + LOCAL; }\n"); },
     {},
     {"src/sub/d.c"}},
    {"edit a header so that a macro goes",
     [](const fs::path& d) { write_file(d / "inc/only_c.h", "#define FACTORS 2\n"); },
     {},
     {"src/c.c"}},
    {"nothing changed", [](const fs::path&) {}, {}, {}, 0, true, true},
    // The files' hashes tell they hold the same bytes.
    {"touch without change",
     [](const fs::path& d) {
         touch(d / "src/a.c");
         touch(d / "inc/common.h");
     },
     {},
     {},
     0,
     true,
     true},
    // An output no longer as the run wrote it: the run is made again, each
    // source taken back but one whose listing it is, which is redone.
    {"an output deleted", [](const fs::path& d) { fs::remove(d / "src/b.NST"); }, {}, {"src/b.c"}},
    {"a site file deleted", [](const fs::path& d) { fs::remove(d / "site/index.html"); }, {}, {}},
    {"an output edited with a new size",
     [](const fs::path& d) { write_file(d / "tags", read_file(d / "tags") + "x\n"); },
     {},
     {}},
    // Written last, in the last moments before the record was made: its
    // size and time tell nothing, its hash does.
    {"an output edited with the same size and time",
     [](const fs::path& d) { edit_keeping_size_and_time(d / "QUORIX.XRF"); },
     {},
     {}},
    // A source whose listing is not as the run wrote it is redone: its
    // listings are kept as their hashes only.
    {"a listing edited with the same size and time",
     [](const fs::path& d) { edit_keeping_size_and_time(d / "src/a.NST"); },
     {},
     {"src/a.c"}},
    // As after a run that left no record (a source failed): the listings
    // that hold the bytes stored stand all the same, by their hashes.
    {"the run's record gone, a listing edited",
     [](const fs::path& d) {
         index::Database db((d / "QUORIX.DB").string(), false);
         db.exec("DELETE FROM run_record");
         edit_keeping_size_and_time(d / "src/b.XRF");
     },
     {},
     {"src/b.c"}},
    {"a check report deleted, a cross-reference edited with a new size",
     [](const fs::path& d) {
         fs::remove(d / "src/c.ERR");
         write_file(d / "src/sub/d.XRF", read_file(d / "src/sub/d.XRF") + "x\n");
     },
     {},
     {"src/c.c", "src/sub/d.c"}},
    // Listings kept as their hashes, made again when not as the run wrote
    // them, from the source or from the include list.
    {"a conditional listing deleted", [](const fs::path& d) { fs::remove(d / "src/a.MCR"); }, {}, {}},
    {"an include tree edited with the same size and time",
     [](const fs::path& d) { edit_keeping_size_and_time(d / "src/sub/d.ICT"); },
     {},
     {}},
    {"an include tree deleted, a conditional listing edited with a new size",
     [](const fs::path& d) {
         fs::remove(d / "src/b.ICT");
         write_file(d / "src/c.MCR", read_file(d / "src/c.MCR") + "x\n");
     },
     {},
     {}},
    // The reports' folder shapes every source's results.
    {"the -o folder changed", [](const fs::path& d) { fs::create_directories(d / "out"); }, {"-oout/"}, ALL},
    {"a console setting changed", [](const fs::path&) {}, {"--progress=plain"}, {}},
    {"the sources reordered", [](const fs::path&) {}, {}, {}, 0, true, false, {"d.c", "c.c", "b.c", "a.c"}},
    {"add a source",
     [](const fs::path& d) { write_file(d / "src/e.c", "#include \"common.h\"\nint epsilon(void) { return beta(1); }\n"); },
     {},
     {"src/e.c"}},
    {"remove a source", [](const fs::path& d) { fs::remove(d / "src/c.c"); }, {}, {}},
    {"change a --define", [](const fs::path&) {}, {"--define=FEATURE"}, ALL},
    {"change QUORIX.CFG",
     [](const fs::path& d) { write_file(d / "QUORIX.CFG", read_file(d / "QUORIX.CFG") + "gamma_c\n"); },
     {},
     ALL},
    {"a header put earlier in the search",
     [](const fs::path& d) { write_file(d / "src/common.h", "#define LIMIT 4\nint beta(int v);\n"); },
     {},
     {"src/a.c", "src/b.c"}},
    // In a folder that holds none of the run's outputs, whose time tells
    // that nothing came or went.
    {"a header put in the first include folder",
     [](const fs::path& d) { write_file(d / "pre/only_c.h", "#define FACTOR 5\n"); },
     {},
     {"src/c.c"}},
    {"a header taken away", [](const fs::path& d) { fs::remove(d / "src/sub/local.h"); }, {}, {"src/sub/d.c"}},
    // A source that fails is not stored: it is redone by every run.
    // The #define directives of a header, kept once for the sources that
    // read it: missing or damaged, those sources are redone.
    {"a header's stored definitions missing",
     [](const fs::path& d) { change_stored_parts(d, "DELETE FROM stored_parts WHERE instr(part, 'LIMIT') > 0"); },
     {},
     {"src/a.c", "src/b.c"}},
    {"a header's stored definitions damaged",
     [](const fs::path& d) {
         change_stored_parts(d, "UPDATE stored_parts SET part = replace(part, 'FACTOR', 'FACTUM')");
     },
     {},
     {"src/c.c"}},
    // A lookup kept once for the sources that made it: damaged, those
    // sources are redone; so is a source whose stored value is.
    {"a stored lookup damaged",
     [](const fs::path& d) {
         change_stored_parts(d, "UPDATE stored_lookups SET asked = asked || 'x' WHERE asked GLOB '*only_c.h'");
     },
     {},
     {"src/c.c"}},
    {"a stored value cut short, another with a byte changed",
     [](const fs::path& d) {
         change_stored_parts(d,
                             "UPDATE stored_results SET results = substr(results, 1, length(results) - 2) "
                             "WHERE key GLOB 'src/b.c*'; "
                             "UPDATE stored_results SET results = substr(results, 1, 20) || x'5A' || "
                             "substr(results, 22) WHERE key GLOB 'src/sub/d.c*'");
     },
     {},
     {"src/b.c", "src/sub/d.c"}},
    {"a failing source added (--keep-going)",
     [](const fs::path& d) { write_file(d / "src/f.c", "int before(void);\n#include \"CLOCK\"\n"); },
     {"--keep-going"},
     {},
     1},
    // A listing that does not stand has its source redone; one that cannot
    // be written ends the run there as a full run does, leaving its work
    // file.
    {"a listing that cannot be written",
     [](const fs::path& d) {
         fs::remove(d / "src/b.NST");
         fs::create_directories(d / "src/b.NST");
     },
     {},
     {},
     1,
     false},
};

bool is_database(const std::string& name) { return name.starts_with("QUORIX.DB"); }

// What a run leaves: its status, its console, every file but the program
// and the database, and the database's rows (canonical_rows.hpp) but what tells the files'
// times and the stored results.
struct Outcome {
    int status = -1;
    std::string console;
    std::map<std::string, std::string> files;
    std::vector<std::string> rows;
    std::vector<std::string> answers;  // quorix-query's, for each KIND and the line protocol's
};

std::vector<std::string> answers_of(const fs::path& db_path) {
    std::vector<std::string> answers;
    for (const char* kind : {"definition", "callers", "callees", "references", "includers", "includes", "file", "macro"}) {
        const QueryRun r = query({"--db=" + db_path.string(), kind, "*"});
        answers.push_back(std::string(kind) + " " + std::to_string(r.status) + "\n" + r.out + r.errors);
    }
    // The line protocol, each of its questions over every name.
    const QueryRun lines = query({"-dl", "-f", db_path.string()}, "0*\n1*\n2*\n3*\n4LIMIT\n6be\n7*\n8*\n9*\nq\n");
    answers.push_back(lines.out + lines.errors);
    return answers;
}

// The time of every file of the folder, the database among them (but the
// log files its readers leave beside it), and the database's bytes.
std::map<std::string, std::string> times_of(const fs::path& dir) {
    std::map<std::string, std::string> times;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(entry.path(), dir).string();
        if (!entry.is_regular_file() || rel.ends_with("-shm") || rel.ends_with("-wal")) continue;
        times[rel] = std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    times["QUORIX.DB bytes"] = read_file(dir / "QUORIX.DB");
    return times;
}

Outcome outcome_of(const fs::path& dir, const RunResult& r) {
    Outcome o{r.status, r.console, {}, {}};
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(entry.path(), dir).string();
        if (entry.is_directory())
            o.files[rel + "/"] = "";
        else if (entry.is_regular_file() && rel != "quorix" && !is_database(rel))
            o.files[rel] = read_file(entry.path());
    }
    if (fs::exists(dir / "QUORIX.DB")) {
        o.rows = canonical_rows((dir / "QUORIX.DB").string());
        o.answers = answers_of(dir / "QUORIX.DB");
    }
    return o;
}

// The tree as laid an hour ago, so that the times of its files and
// folders may tell that they are as they were; a change makes new ones.
void lay_base_tree(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    install_program(dir, default_test_config());
    for (const auto& [name, text] : TREE) {
        fs::create_directories((dir / name).parent_path());
        write_file(dir / name, text);
    }
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) fs::last_write_time(entry.path(), then);
    fs::last_write_time(dir, then);
}

RunResult run_with(const fs::path& dir, const std::vector<std::string>& jobs, const std::vector<std::string>& extra,
                   const std::vector<std::string>& files = {}) {
    std::vector<std::string> args = jobs;
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), ARGS.begin(), ARGS.end());
    if (!files.empty()) {
        args.pop_back();
        args.insert(args.end(), files.begin(), files.end());
    }
    return run_program(dir, args);
}

// The sources whose stored results the last run made, and all stored.
std::pair<std::set<std::string>, std::set<std::string>> stored_sources(const fs::path& db_path) {
    index::Database db(db_path.string(), true);
    const std::int64_t run = db.integer("SELECT value FROM meta WHERE key = 'run'");
    std::set<std::string> redone, all;
    index::Statement s(db, "SELECT key, run FROM stored_results");
    while (s.step()) {
        const std::string key = s.text(0);
        const std::string shown = key.substr(0, key.find('\n'));
        all.insert(shown);
        if (s.integer(1) == run) redone.insert(shown);
    }
    return {redone, all};
}

void expect_same(const Outcome& full, const Outcome& incremental) {
    EXPECT_EQ(full.status, incremental.status);
    EXPECT_TRUE(full.console == incremental.console) << describe_difference(full.console, incremental.console);
    for (const auto& [name, bytes] : full.files) {
        auto other = incremental.files.find(name);
        if (other == incremental.files.end())
            ADD_FAILURE() << name << " is left by the full run only";
        else
            EXPECT_TRUE(bytes == other->second) << name << ": " << describe_difference(bytes, other->second);
    }
    for (const auto& entry : incremental.files)
        if (!full.files.contains(entry.first)) ADD_FAILURE() << entry.first << " is left by the incremental run only";
    EXPECT_EQ(full.rows, incremental.rows);
    EXPECT_EQ(full.answers, incremental.answers);
}

class IncrementalRun : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(IncrementalRun, LeavesWhatAFullRunLeaves) {
    const std::vector<std::string>& jobs = GetParam();
    TempDir dir;
    for (const Change& c : CHANGES) {
        SCOPED_TRACE(c.what);
        // Both runs follow a run over the tree as it was (whose reports
        // stay where the changed tree makes none); the full one on a fresh
        // database.
        lay_base_tree(dir.path());
        ASSERT_EQ(run_with(dir.path(), jobs, {}).status, 0);
        c.change(dir.path());
        fs::remove(dir.path() / "QUORIX.DB");
        const Outcome full = outcome_of(dir.path(), run_with(dir.path(), jobs, c.args, c.files));
        ASSERT_EQ(full.status, c.status) << full.console;
        const std::set<std::string> sources = c.written ? stored_sources(dir.path() / "QUORIX.DB").second : ALL;

        lay_base_tree(dir.path());
        ASSERT_EQ(run_with(dir.path(), jobs, {}).status, 0);
        EXPECT_EQ(stored_sources(dir.path() / "QUORIX.DB").second, ALL);
        c.change(dir.path());
        const std::map<std::string, std::string> before = times_of(dir.path());
        Outcome incremental = outcome_of(dir.path(), run_with(dir.path(), jobs, c.args, c.files));
        if (c.replayed) {
            EXPECT_EQ(times_of(dir.path()), before) << "a file was written";
            expect_same(full, incremental);
            continue;
        }
        if (!c.written) {
            // The database of the run before, untouched.
            EXPECT_EQ(stored_sources(dir.path() / "QUORIX.DB").second, sources);
            incremental.rows.clear();
            incremental.answers.clear();
        }
        expect_same(full, incremental);
        if (!c.written) continue;
        const auto [redone, stored] = stored_sources(dir.path() / "QUORIX.DB");
        EXPECT_EQ(redone, c.redone);
        EXPECT_EQ(stored, sources);
    }
}

// After one source changed, the listings of the others stand on disk as
// the run before wrote them, with their bytes: they are not written again.
// The changed source's listings and the run-wide reports are.
TEST_P(IncrementalRun, WritesOnlyWhatChanged) {
    const std::vector<std::string>& jobs = GetParam();
    TempDir dir;
    lay_base_tree(dir.path());
    ASSERT_EQ(run_with(dir.path(), jobs, {}).status, 0);
    const std::map<std::string, std::string> before = times_of(dir.path());
    write_file(dir.path() / "src/b.c", TREE.at("src/b.c") + "int beta2(void) { return beta(2); }\n");
    ASSERT_EQ(run_with(dir.path(), jobs, {}).status, 0);
    const std::map<std::string, std::string> after = times_of(dir.path());
    for (const char* listing : {"src/a.NST", "src/a.ICT", "src/a.MCR", "src/a.ERR", "src/a.XRF", "src/c.NST",
                                "src/sub/d.NST", "src/sub/d.ICT"}) {
        ASSERT_TRUE(before.contains(listing)) << listing;
        EXPECT_EQ(after.at(listing), before.at(listing)) << listing << " was written again";
    }
    for (const char* written : {"src/b.NST", "QUORIX.XRF", "QUORIX.TRE", "tags"})
        EXPECT_NE(after.at(written), before.at(written)) << written << " was not written";
}

INSTANTIATE_TEST_SUITE_P(Jobs, IncrementalRun,
                         ::testing::Values(std::vector<std::string>{"--jobs=1"}, std::vector<std::string>{}),
                         [](const auto& info) { return info.param.empty() ? "DefaultJobs" : "OneJob"; });

// Nothing changed: the second and third runs write nothing, not even the
// database, and give the first run's console and status.
TEST(IncrementalRunAgain, WritesNothingWhenNothingChanged) {
    TempDir dir;
    lay_base_tree(dir.path());
    const RunResult first = run_with(dir.path(), {}, {});
    ASSERT_EQ(first.status, 0);
    const std::map<std::string, std::string> times = times_of(dir.path());
    for (int run = 2; run <= 3; ++run) {
        const RunResult again = run_with(dir.path(), {}, {});
        EXPECT_EQ(again.status, 0);
        EXPECT_TRUE(again.console == first.console) << run << describe_difference(first.console, again.console);
        EXPECT_EQ(times_of(dir.path()), times) << run;
        const auto [redone, stored] = stored_sources(dir.path() / "QUORIX.DB");
        EXPECT_EQ(redone, ALL) << run;  // still those of the first run
        EXPECT_EQ(stored, ALL);
    }
}

// A source whose directives expand __DATE__ or __TIME__ (here in a header
// it reads) made its results with the time of that run: it is never
// stored, so every run makes them again, as a full run would.
TEST(IncrementalRunAgain, RedoesASourceThatReadsTheClock) {
    TempDir dir;
    lay_base_tree(dir.path());
    write_file(dir.path() / "src/stamp.c", "#include \"stamp.h\"\nint stamp(void) { return 0; }\n");
    write_file(dir.path() / "inc/stamp.h", "#if __TIME__\n#endif\n");
    for (int run = 1; run <= 2; ++run) {
        const RunResult r = run_with(dir.path(), {}, {});
        ASSERT_EQ(r.status, 0) << r.console;
        EXPECT_NE(read_file(dir.path() / "src/stamp.ERR").find(":"), std::string::npos);
        EXPECT_EQ(stored_sources(dir.path() / "QUORIX.DB").second, ALL) << run;
    }
}


std::map<std::string, std::int64_t> function_ids(const fs::path& db_path) {
    index::Database db(db_path.string(), true);
    index::Statement s(db, "SELECT n.name, fn.id FROM functions fn JOIN names n ON n.id = fn.name");
    std::map<std::string, std::int64_t> ids;
    while (s.step()) ids[s.text(0)] = s.integer(1);
    return ids;
}

// A database of the same sources keeps the rows of the sources whose rows
// are as they were, with their ids, and numbers the new ones after the
// last; one of an older version is written whole again, in the run's
// order.
TEST(IncrementalRunAgain, KeepsTheRowsThatDidNotChange) {
    TempDir dir;
    lay_base_tree(dir.path());
    ASSERT_EQ(run_with(dir.path(), {}, {}).status, 0);
    const fs::path db_path = dir.path() / "QUORIX.DB";
    const std::map<std::string, std::int64_t> before = function_ids(db_path);
    ASSERT_EQ(before.size(), 5u);
    write_file(dir.path() / "src/b.c", TREE.at("src/b.c") + "int beta2(void) { return beta(2); }\n");
    ASSERT_EQ(run_with(dir.path(), {}, {}).status, 0);
    const std::map<std::string, std::int64_t> after = function_ids(db_path);
    for (const char* kept : {"alpha", "gamma_c", "delta", "delta_helper"}) EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
    EXPECT_GT(after.at("beta"), 5);
    EXPECT_GT(after.at("beta2"), 5);

    {
        index::Database db(db_path.string(), false);
        db.exec("PRAGMA user_version = 4");
    }
    write_file(dir.path() / "src/b.c", TREE.at("src/b.c"));
    ASSERT_EQ(run_with(dir.path(), {}, {}).status, 0);
    EXPECT_EQ(function_ids(db_path), before);
    index::Database db(db_path.string(), true);
    EXPECT_EQ(db.integer("PRAGMA user_version"), 5);
}

}  // namespace
}  // namespace quorix::test
