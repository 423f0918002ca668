// The layout of the project index: its tables, its indexes, its version
// and the marks that tell a QUORIX database from any other file.  The
// version is PRAGMA user_version; it goes up whenever a table or a column
// changes its meaning, and a program refuses a database newer than its
// own.  docs/db-schema.md describes every table and column.
#pragma once

#include <string>

namespace quorix::index {

inline constexpr int SCHEMA_VERSION = 5;
// PRAGMA application_id of every QUORIX database: "QRIX".
inline constexpr int APPLICATION_ID = 0x51524958;
// The name both programs use when none is given.
inline constexpr const char* DEFAULT_DATABASE_NAME = "QUORIX.DB";

// The statements that make the tables, and those that make their indexes
// (run after the rows are in, which is faster than keeping them up as rows
// come).  The tables are dropped first, so the statements can run on an
// older database inside the run's transaction.
const std::string& table_statements();
const std::string& index_statements();
// The indexes of the rows of one source or one file (IF NOT EXISTS).
const std::string& delta_index_statements();

enum class DatabaseState {
    Missing,  // no file: the run makes it
    Usable,   // a QUORIX database of this version or older
    Foreign,  // a file that is no QUORIX database (no SQLite file, another application's, empty)
    Newer,    // a QUORIX database of a later version
    Damaged,  // SQLite cannot read it
};

struct DatabaseCheck {
    DatabaseState state = DatabaseState::Missing;
    std::string detail;  // SQLite's words, or the version found
};

// Looks at path without changing it.
DatabaseCheck check_database(const std::string& path);

// The message that ends a run or a query for a database in state: it
// names the file.
std::string database_refusal(const std::string& path, const DatabaseCheck& check);

}  // namespace quorix::index
