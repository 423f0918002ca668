// The database holds the same rows whether the sources were prepared ahead
// on worker threads or each in its turn, and a second run over the same
// sources writes the same rows again.
#include "index/index_fixture.hpp"
#include "index/sqlite_db.hpp"

namespace quorix::test {
namespace {

// Every row of every table, as text, tables in name order.
std::string contents(const std::filesystem::path& path) {
    index::Database db(path.string(), true);
    std::vector<std::string> tables;
    {
        index::Statement list(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
        while (list.step()) tables.push_back(list.text(0));
    }
    std::string text;
    for (const std::string& table : tables) {
        index::Statement rows(db, "SELECT * FROM " + table);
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

}  // namespace
}  // namespace quorix::test
