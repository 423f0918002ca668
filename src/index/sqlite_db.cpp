/*
 * Opens SQLite connections, prepares statements on them, and moves values in and out, turning
 * failed result codes into DatabaseError. A Statement refers to its Database, which must outlive
 * it: errors are read from that connection. The usual path is to bind from 1, step through the
 * rows, read columns from 0, and reset before binding again.
 */
#include "index/sqlite_db.hpp"

namespace quorix::index {

Database::Database(const std::string& path, bool read_only) {
    open(path, read_only ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
}

// Leaves out SQLITE_OPEN_CREATE, so a missing file is an error instead of a new empty database.
Database::Database(const std::string& path, Existing) { open(path, SQLITE_OPEN_READWRITE); }

namespace {

// Before SQLite's first use: no count of the memory it holds, which would
// take a lock of the whole process at every allocation of every
// connection.  Each connection is used by one thread at a time
// (SQLITE_OPEN_NOMUTEX), so it locks nothing of its own either.
void configure_once() {
    // The static's initialiser runs once, even when several threads open connections together.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

}  // namespace

void Database::open(const std::string& path, int flags) {
    configure_once();
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails. Its message is copied before
        // the close that frees it, and the close is needed here because the destructor does not
        // run when a constructor throws.
        const std::string text = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(text, rc & 0xFF);
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
}

// The v2 close waits for statements not yet finalized, where sqlite3_close would refuse.
Database::~Database() { sqlite3_close_v2(db_); }

// The message is that of the connection's latest call, so this must follow the failed call
// directly. The mask keeps the primary code.
void Database::fail(int code) const { throw DatabaseError(sqlite3_errmsg(db_), code & 0xFF); }

void Database::exec(const std::string& sql) {
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
}

// A NULL in the first column also gives 0.
std::int64_t Database::integer(const std::string& sql) {
    Statement s(*this, sql);
    return s.step() ? s.integer(0) : 0;
}

// The length is passed because a view need not end in a zero byte. Only the first statement in sql
// is compiled.
Statement::Statement(Database& db, std::string_view sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) db.fail(rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) db_.fail(rc);
    return *this;
}

Statement& Statement::bind(int index, std::optional<std::int64_t> value) {
    return value ? bind(index, *value) : bind_null(index);
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller may drop it after the
    // call.
    const int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) db_.fail(rc);
    return *this;
}

Statement& Statement::bind_blob(int index, std::string_view bytes) {
    const int rc = sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) db_.fail(rc);
    return *this;
}

Statement& Statement::bind_kept(int index, std::string_view text) {
    const int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) db_.fail(rc);
    return *this;
}

Statement& Statement::bind_kept_blob(int index, std::string_view bytes) {
    const int rc = sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC);
    if (rc != SQLITE_OK) db_.fail(rc);
    return *this;
}

Statement& Statement::bind_null(int index) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) db_.fail(rc);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.fail(rc);
}

void Statement::run() {
    step();
    reset();
}

// A parameter not bound again keeps its last value, and bytes bound with bind_kept must then still
// be alive.
void Statement::run_again() {
    step();
    sqlite3_reset(stmt_);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps the bindings; clearing them makes parameters NULL until bound
    // again.
    sqlite3_clear_bindings(stmt_);
}

// Ask this before text() or blob(), as a conversion there can leave the column's type undefined.
bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The size is asked after the text, so it counts the bytes of the converted UTF-8 form. The
    // copy is needed because the next step or reset ends the pointer's life.
    return p == nullptr ? std::string() : std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string Statement::blob(int column) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    // An empty blob comes back as a null pointer too, so is_null is what tells it from NULL.
    return p == nullptr ? std::string() : std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

}  // namespace quorix::index
