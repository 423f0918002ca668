// Rows written many to a statement arrive as they would one by one: every
// value of every row in its column, in the order added, with the row ids
// that order gives, whether the rows fill whole statements, part of one,
// or none.
#include "index/row_batch.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.hpp"

namespace quorix::index {
namespace {

// Row i as it is added: an integer, a text (empty for every third), a
// blob with a zero byte, and a null for odd rows.
std::string expected_row(int i) {
    const std::string text = i % 3 == 0 ? "" : "t" + std::to_string(i);
    return std::to_string(i) + "|" + std::to_string(i * 7) + "|" + text + "|" + std::to_string(i % 5 + 2) + "|" +
           (i % 2 == 1 ? "null" : std::to_string(-i));
}

TEST(RowBatchTest, RowsArriveInOrderWithEveryValue) {
    struct Case {
        int rows;
        int rows_per_run;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{3, 4}, Case{4, 4}, Case{9, 4}, Case{130, 64}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.rows_per_run) + " a run");
        test::TempDir dir;
        Database db(dir.file("t.db"), false);
        db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, n INTEGER NOT NULL, s TEXT NOT NULL, b BLOB, o INTEGER)");
        RowBatch batch(db, "INSERT INTO t(n, s, b, o)", 4, c.rows_per_run);
        for (int i = 1; i <= c.rows; ++i) {
            std::string text = i % 3 == 0 ? "" : "t" + std::to_string(i);
            batch.add(std::int64_t{i * 7}).add_text(text);
            batch.add_blob(std::string(static_cast<std::size_t>(i % 5 + 1), '\0') + "x");
            batch.add(i % 2 == 1 ? std::nullopt : std::optional<std::int64_t>(-i)).end_row();
            text.assign(40, 'z');  // the batch keeps its own copy
        }
        batch.flush();
        Statement rows(db, "SELECT id, n, s, length(b), o IS NULL, o, typeof(s) FROM t ORDER BY id");
        int i = 0;
        while (rows.step()) {
            ++i;
            const std::string got = std::to_string(rows.integer(0)) + "|" + std::to_string(rows.integer(1)) + "|" +
                                    rows.text(2) + "|" + std::to_string(rows.integer(3)) + "|" +
                                    (rows.integer(4) != 0 ? "null" : std::to_string(rows.integer(5)));
            EXPECT_EQ(got, expected_row(i));
            EXPECT_EQ(rows.text(6), "text");
        }
        EXPECT_EQ(i, c.rows);
    }
}

TEST(RowBatchTest, IgnoredRowsAreIgnoredOneByOne) {
    test::TempDir dir;
    Database db(dir.file("t.db"), false);
    db.exec("CREATE TABLE k(a INTEGER, b INTEGER, v TEXT, PRIMARY KEY(a, b)) WITHOUT ROWID");
    RowBatch batch(db, "INSERT OR IGNORE INTO k(a, b, v)", 3, 2);
    for (const auto& [a, b, v] : {std::tuple{1, 1, "first"}, {1, 1, "second"}, {1, 2, "third"}})
        batch.add(std::int64_t{a}).add(std::int64_t{b}).add_text(v).end_row();
    batch.flush();
    Statement rows(db, "SELECT group_concat(v, ',') FROM (SELECT v FROM k ORDER BY a, b)");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(0), "first,third");
}

}  // namespace
}  // namespace quorix::index
