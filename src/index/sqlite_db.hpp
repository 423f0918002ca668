// A thin owner of one SQLite connection and its prepared statements, for
// the index writer and quorix-query.  Every failure becomes a DatabaseError
// whose text holds SQLite's own words and result code, so callers turn it
// into a message that names the file.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorix::index {

class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& text, int code) : std::runtime_error(text), code_(code) {}
    int code() const { return code_; }  // SQLite's primary result code

private:
    int code_;
};

// How long a connection waits for another run's transaction on the same
// database (a run that writes it, or looks at it while another makes it).
inline constexpr int BUSY_TIMEOUT_MS = 10 * 60 * 1000;

class Statement;

class Database {
public:
    // Opens path; read_only never creates or changes the file.
    Database(const std::string& path, bool read_only);
    // Opens path, which must exist, to read and write: the last connection
    // to close removes the log files that readers leave.
    struct Existing {};
    Database(const std::string& path, Existing);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs statements that return no rows.
    void exec(const std::string& sql);
    // The first column of the first row of sql, an integer (0 when no row).
    std::int64_t integer(const std::string& sql);
    [[noreturn]] void fail(int code) const;

private:
    void open(const std::string& path, int flags);

    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds parameter index (from 1); nullopt and null texts bind NULL.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::optional<std::int64_t> value);
    Statement& bind(int index, std::string_view text);
    Statement& bind_blob(int index, std::string_view bytes);
    Statement& bind_null(int index);
    // Binds bytes that stay as they are until the statement next runs
    // (SQLite reads them in place, with no copy).
    Statement& bind_kept(int index, std::string_view text);
    Statement& bind_kept_blob(int index, std::string_view bytes);

    // The next row: true while there is one.
    bool step();
    // Runs a statement that returns no row, then makes it ready again.
    void run();
    // As run(), keeping the bindings: for rows that bind every parameter
    // again, the clearing would be wasted.
    void run_again();
    void reset();

    int column_count() const { return sqlite3_column_count(stmt_); }
    bool is_null(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::string blob(int column) const;

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace quorix::index
