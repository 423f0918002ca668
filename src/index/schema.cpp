/*
 * Holds the SQL that lays out the index and decides whether a file at a path may be used as one.
 * The SQL is kept as constant texts, which three accessors hand out as strings; nothing here runs
 * them, opens a transaction or sets the two marks that check_database reads. On a database that
 * has the tables already, the table text must run before the index text, since dropping a table
 * also drops its indexes and most of the indexes are created without IF NOT EXISTS. check_database
 * sorts a path into a DatabaseState, and database_refusal turns that result into the message for
 * the user.
 */
#include "index/schema.hpp"

#include <filesystem>

#include "index/sqlite_db.hpp"

namespace quorix::index {

namespace {

// The tables of what the run read: its settings, files and sources.
constexpr const char* SOURCE_TABLES = R"sql(
DROP TABLE IF EXISTS meta;
DROP TABLE IF EXISTS files;
DROP TABLE IF EXISTS sources;
DROP TABLE IF EXISTS files_read;
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL, base TEXT NOT NULL,
                   size INTEGER, mtime INTEGER, hash BLOB);
CREATE TABLE sources(id INTEGER PRIMARY KEY, name TEXT NOT NULL, file INTEGER NOT NULL, path TEXT NOT NULL,
                     size INTEGER, mtime INTEGER, hash BLOB, settings TEXT NOT NULL);
CREATE TABLE files_read(source INTEGER NOT NULL, file INTEGER NOT NULL, PRIMARY KEY(source, file)) WITHOUT ROWID;)sql";

// The tables of what the run found in them.
constexpr const char* RESULT_TABLES = R"sql(
DROP TABLE IF EXISTS names;
DROP TABLE IF EXISTS functions;
DROP TABLE IF EXISTS calls;
DROP TABLE IF EXISTS identifiers;
DROP TABLE IF EXISTS includes;
DROP TABLE IF EXISTS conditionals;
DROP TABLE IF EXISTS macros;
DROP TABLE IF EXISTS metrics;
DROP TABLE IF EXISTS source_rows;
DROP TABLE IF EXISTS file_rows;
CREATE TABLE names(id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE functions(id INTEGER PRIMARY KEY, name INTEGER NOT NULL, source INTEGER NOT NULL,
                       file INTEGER NOT NULL, line INTEGER NOT NULL, end_line INTEGER NOT NULL,
                       file_local INTEGER NOT NULL, prototype_file INTEGER, prototype_line INTEGER,
                       body_line INTEGER NOT NULL);
CREATE TABLE calls(id INTEGER PRIMARY KEY, caller INTEGER, callee INTEGER NOT NULL, source INTEGER NOT NULL,
                   line INTEGER NOT NULL, depth INTEGER NOT NULL);
CREATE TABLE identifiers(name INTEGER NOT NULL, source INTEGER NOT NULL, lines BLOB NOT NULL,
                         PRIMARY KEY(name, source)) WITHOUT ROWID;
CREATE TABLE includes(id INTEGER PRIMARY KEY, file INTEGER NOT NULL, line INTEGER NOT NULL, name TEXT NOT NULL,
                      found INTEGER);
CREATE TABLE conditionals(id INTEGER PRIMARY KEY, source INTEGER NOT NULL, line INTEGER NOT NULL,
                          end_line INTEGER, depth INTEGER NOT NULL, branches TEXT NOT NULL);
CREATE TABLE macros(id INTEGER PRIMARY KEY, name INTEGER NOT NULL, file INTEGER NOT NULL, line INTEGER NOT NULL);
CREATE TABLE metrics(function INTEGER PRIMARY KEY, first_line INTEGER NOT NULL, last_line INTEGER NOT NULL,
                     lines INTEGER NOT NULL, statements INTEGER NOT NULL, max_brace_depth INTEGER NOT NULL,
                     parameters INTEGER NOT NULL, complexity INTEGER NOT NULL, fan_in INTEGER NOT NULL,
                     fan_out INTEGER NOT NULL, max_if_depth INTEGER NOT NULL);
CREATE TABLE source_rows(source INTEGER PRIMARY KEY, digest BLOB NOT NULL);
CREATE TABLE file_rows(file INTEGER PRIMARY KEY, digest BLOB NOT NULL);)sql";

// The unique index also enforces a rule: if two rows of files hold the same path, creating it
// fails, and only then, as the rows are already in.
constexpr const char* SOURCE_INDEXES = R"sql(
CREATE UNIQUE INDEX files_by_path ON files(path);
CREATE INDEX files_by_base ON files(base);
CREATE INDEX sources_by_file ON sources(file);
)sql";

// functions_by_place serves a search by source alone as well, source being its first column. A
// name stored twice makes names_by_name fail.
constexpr const char* RESULT_INDEXES = R"sql(
CREATE UNIQUE INDEX names_by_name ON names(name);
CREATE INDEX functions_by_name ON functions(name);
CREATE INDEX functions_by_place ON functions(source, line);
CREATE INDEX calls_by_callee ON calls(callee);
CREATE INDEX calls_by_caller ON calls(caller);
CREATE INDEX includes_by_file ON includes(file);
CREATE INDEX includes_by_found ON includes(found);
CREATE INDEX includes_by_name ON includes(name);
CREATE INDEX conditionals_by_source ON conditionals(source);
CREATE INDEX macros_by_name ON macros(name);
)sql";

// Those of the rows of one source or one file, which only a run that
// brings the database up to date asks for: the first such run makes them.
constexpr const char* DELTA_INDEXES = R"sql(
CREATE INDEX IF NOT EXISTS calls_by_source ON calls(source);
CREATE INDEX IF NOT EXISTS identifiers_by_source ON identifiers(source);
CREATE INDEX IF NOT EXISTS macros_by_file ON macros(file);
)sql";

}  // namespace

// These indexes go when their tables are dropped, so a database filled afresh lacks them until
// this text runs again; running it twice does no harm.
const std::string& delta_index_statements() {
    static const std::string text = DELTA_INDEXES;
    return text;
}

// The text is joined once, at the first call, and the reference stays valid until the program
// ends. The two parts can simply be joined because the first ends with a semicolon.
const std::string& table_statements() {
    static const std::string text = std::string(SOURCE_TABLES) + RESULT_TABLES;
    return text;
}

const std::string& index_statements() {
    static const std::string text = std::string(SOURCE_INDEXES) + RESULT_INDEXES;
    return text;
}

DatabaseCheck check_database(const std::string& path) {
    std::error_code ec;
    // Only a certain absence counts as Missing. When the look itself fails, for instance on a
    // folder without access, ec is set and the open below decides.
    if (!std::filesystem::exists(path, ec) && !ec) return {DatabaseState::Missing, {}};
    try {
        Database db(path, true);
        const std::int64_t application = db.integer("PRAGMA application_id");
        const std::int64_t version = db.integer("PRAGMA user_version");
        // The application is compared before the version, because another application's
        // user_version means nothing here: a file of its own numbered 9 is Foreign, not Newer. An
        // empty file reads as application 0 and is Foreign too.
        if (application != APPLICATION_ID) return {DatabaseState::Foreign, {}};
        // With SCHEMA_VERSION 5, a database marked 6 is Newer with detail "6", while one marked 4
        // passes as Usable. Code that needs the exact layout must compare the version itself, as
        // check_record does.
        if (version > SCHEMA_VERSION) return {DatabaseState::Newer, std::to_string(version)};
        // Reads the table list and the marks, so that a damaged first page
        // or schema shows now, before any source is processed.
        db.integer("SELECT count(*) FROM sqlite_schema");
        return {DatabaseState::Usable, {}};
    } catch (const DatabaseError& e) {
        // SQLITE_NOTADB means the content is not SQLite's at all, so the file belongs to something
        // else; each other database error counts as Damaged.
        if (e.code() == SQLITE_NOTADB) return {DatabaseState::Foreign, e.what()};
        return {DatabaseState::Damaged, e.what()};
    }
}

std::string database_refusal(const std::string& path, const DatabaseCheck& check) {
    switch (check.state) {
        case DatabaseState::Foreign:
            return path + ": not a QUORIX database; it is left as it is";
        case DatabaseState::Newer:
            return path + ": a QUORIX database of version " + check.detail + ", newer than this program's " +
                   std::to_string(SCHEMA_VERSION) + "; it is left as it is";
        case DatabaseState::Damaged:
            return path + ": the database cannot be read (" + check.detail + "); it is left as it is";
        // Missing and Usable end here, and so would a state added later without a case of its own.
        default:
            return path + ": the database cannot be used";
    }
}

}  // namespace quorix::index
