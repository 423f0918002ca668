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
};

const std::vector<std::string> ARGS = {"-c",          "-E",          "-dunxXmIt",       "--include-dir=inc",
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
};

// Runs sql on the database of the run before, when there is one.
void change_stored_parts(const fs::path& dir, const std::string& sql) {
    if (!fs::exists(dir / "QUORIX.DB")) return;
    index::Database db((dir / "QUORIX.DB").string(), false);
    db.exec(sql);
}

void touch(const fs::path& file) { fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5)); }

const Change CHANGES[] = {
    {"edit a source",
     [](const fs::path& d) { write_file(d / "src/b.c", TREE.at("src/b.c") + "int beta2(void) { return beta(2); }\n"); },
     {},
     {"src/b.c"}},
    {"edit a header",
     [](const fs::path& d) { write_file(d / "inc/common.h", "#define EXTRA 1\n" + TREE.at("inc/common.h")); },
     {},
     {"src/a.c", "src/b.c"}},
    {"touch without change",
     [](const fs::path& d) {
         touch(d / "src/a.c");
         touch(d / "inc/common.h");
     },
     {},
     {}},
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
    {"a failing source added (--keep-going)",
     [](const fs::path& d) { write_file(d / "src/f.c", "int before(void);\n#include \"CLOCK\"\n"); },
     {"--keep-going"},
     {},
     1},
    // A listing taken back that cannot be written is made again in the
    // source's turn from the work file, which is made again for it, and
    // the run ends there as a full run does, leaving its work file.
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
// and the database, and the database's rows but what tells the files'
// times and the stored results.
struct Outcome {
    int status = -1;
    std::string console;
    std::map<std::string, std::string> files;
    std::vector<std::string> rows;
};

const char* const DATABASE_ROWS[] = {
    "SELECT id, path, base, size, hex(hash) FROM files",
    "SELECT id, name, file, path, size, hex(hash), settings FROM sources",
    "SELECT * FROM files_read",
    "SELECT * FROM names",
    "SELECT * FROM functions",
    "SELECT * FROM calls",
    "SELECT name, source, hex(lines) FROM identifiers",
    "SELECT * FROM includes",
    "SELECT * FROM conditionals",
    "SELECT * FROM macros",
    "SELECT * FROM metrics",
    "SELECT key, value FROM meta WHERE key IN ('format', 'program', 'settings')",
};

std::vector<std::string> rows_of(const fs::path& db_path) {
    std::vector<std::string> rows;
    index::Database db(db_path.string(), true);
    for (const char* sql : DATABASE_ROWS) {
        rows.push_back(sql);
        index::Statement s(db, sql);
        while (s.step()) {
            std::string row;
            for (int c = 0; c < s.column_count(); ++c) row += (s.is_null(c) ? "NULL" : s.text(c)) + "|";
            rows.push_back(row);
        }
    }
    return rows;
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
    if (fs::exists(dir / "QUORIX.DB")) o.rows = rows_of(dir / "QUORIX.DB");
    return o;
}

void lay_base_tree(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    install_program(dir, default_test_config());
    for (const auto& [name, text] : TREE) {
        fs::create_directories((dir / name).parent_path());
        write_file(dir / name, text);
    }
}

RunResult run_with(const fs::path& dir, const std::vector<std::string>& jobs, const std::vector<std::string>& extra) {
    std::vector<std::string> args = jobs;
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), ARGS.begin(), ARGS.end());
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
        const Outcome full = outcome_of(dir.path(), run_with(dir.path(), jobs, c.args));
        ASSERT_EQ(full.status, c.status) << full.console;
        const std::set<std::string> sources = c.written ? stored_sources(dir.path() / "QUORIX.DB").second : ALL;

        lay_base_tree(dir.path());
        ASSERT_EQ(run_with(dir.path(), jobs, {}).status, 0);
        EXPECT_EQ(stored_sources(dir.path() / "QUORIX.DB").second, ALL);
        c.change(dir.path());
        Outcome incremental = outcome_of(dir.path(), run_with(dir.path(), jobs, c.args));
        if (!c.written) {
            // The database of the run before, untouched.
            EXPECT_EQ(stored_sources(dir.path() / "QUORIX.DB").second, sources);
            incremental.rows.clear();
        }
        expect_same(full, incremental);
        if (!c.written) continue;
        const auto [redone, stored] = stored_sources(dir.path() / "QUORIX.DB");
        EXPECT_EQ(redone, c.redone);
        EXPECT_EQ(stored, sources);
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, IncrementalRun,
                         ::testing::Values(std::vector<std::string>{"--jobs=1"}, std::vector<std::string>{}),
                         [](const auto& info) { return info.param.empty() ? "DefaultJobs" : "OneJob"; });

// Nothing changed: nothing is redone, and a third run finds the same.
TEST(IncrementalRunAgain, RedoesNothingWhenNothingChanged) {
    TempDir dir;
    lay_base_tree(dir.path());
    ASSERT_EQ(run_with(dir.path(), {}, {}).status, 0);
    for (int run = 2; run <= 3; ++run) {
        ASSERT_EQ(run_with(dir.path(), {}, {}).status, 0);
        const auto [redone, stored] = stored_sources(dir.path() / "QUORIX.DB");
        EXPECT_TRUE(redone.empty()) << run;
        EXPECT_EQ(stored, ALL);
    }
}

}  // namespace
}  // namespace quorix::test
