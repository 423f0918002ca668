// The database holds the same rows whether the sources were prepared ahead
// on worker threads or each in its turn, and a second run over the same
// sources writes the same rows again.
#include "index/index_fixture.hpp"
#include "index/schema.hpp"
#include "index/sqlite_db.hpp"

namespace quorix::test {
namespace {

// Every row of every table, as text, tables in name order; but the meta
// rows that tell which run this was and when it started, and the run's
// record of its arguments and of the times of the files it wrote.
std::string contents(const std::filesystem::path& path) {
    index::Database db(path.string(), true);
    std::vector<std::string> tables;
    {
        index::Statement list(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
        while (list.step()) tables.push_back(list.text(0));
    }
    std::string text;
    for (const std::string& table : tables) {
        index::Statement rows(db, table == "run_record"    ? "SELECT console, status FROM run_record"
                                  : table == "run_outputs" ? "SELECT path, size, hash FROM run_outputs"
                                  : table == "run_folders" ? "SELECT id, path FROM run_folders"
                                                           : "SELECT * FROM " + table +
                                                                 (table == "meta" ? " WHERE key NOT IN ('run', 'run_started')" : ""));
        const int columns = rows.column_count();
        while (rows.step()) {
            text += table + ":";
            for (int c = 0; c < columns; ++c) text += " " + (rows.is_null(c) ? std::string("NULL") : rows.blob(c));
            text += "\n";
        }
    }
    return text;
}

class DatabaseContents : public IndexedTree {};

TEST_F(DatabaseContents, SameRowsForEveryJobCountAndEveryRun) {
    const std::string first = contents("QUORIX.DB");
    EXPECT_NE(first.find("macros: 1"), std::string::npos);
    ASSERT_EQ(run_program(dir(), {"--jobs=1", "--db=serial.db", "--recursive", "*.c"}).status, 0);
    EXPECT_EQ(contents("serial.db"), first);
    ASSERT_EQ(run_program(dir(), {"--jobs=4", "--db=QUORIX.DB", "--recursive", "*.c"}).status, 0);
    EXPECT_EQ(contents("QUORIX.DB"), first);
}

// A new database is written as the run goes and given its name at the
// end; one there already (here marked, empty) is written in place at the
// end: the same rows either way.
TEST_F(DatabaseContents, ANewDatabaseHoldsWhatOneWrittenInPlaceHolds) {
    {
        index::Database db((dir() / "in_place.db").string(), false);
        db.exec("PRAGMA application_id = " + std::to_string(index::APPLICATION_ID));
    }
    ASSERT_EQ(run_program(dir(), {"--db=in_place.db", "--recursive", "*.c"}).status, 0);
    EXPECT_EQ(contents("in_place.db"), contents("QUORIX.DB"));
}

// The figures of each definition, counted by hand from the tree: helper
// (src/helper.c:4-8) has a ternary, calls itself and is called by main and
// itself; twice (9-15) holds one #if and is called by main.
TEST_F(DatabaseContents, FiguresOfEachDefinition) {
    index::Database db((dir() / "QUORIX.DB").string(), true);
    index::Statement rows(db,
                          "SELECT n.name, m.first_line, m.last_line, m.lines, m.statements, m.max_brace_depth, "
                          "m.parameters, m.complexity, m.fan_in, m.fan_out, m.max_if_depth FROM metrics m "
                          "JOIN functions f ON f.id = m.function JOIN names n ON n.id = f.name ORDER BY n.name");
    std::string text;
    while (rows.step()) {
        text += rows.text(0);
        for (int c = 1; c <= 10; ++c) text += " " + rows.text(c);
        text += "\n";
    }
    EXPECT_EQ(text,
              "helper 4 8 5 2 0 1 2 2 1 0\n"
              "main 3 8 6 3 0 0 1 0 2 0\n"
              "twice 9 15 7 2 0 1 1 1 0 1\n");
}

}  // namespace
}  // namespace quorix::test
