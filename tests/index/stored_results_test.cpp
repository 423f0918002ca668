// The stored results of a database as a run reads and writes them: rows
// are taken back only with the same settings, a source whose files are
// unchanged is taken back, and a run that finds the database written by
// another run since it read it keeps nothing of that other run's rows.
#include "index/stored_results.hpp"

#include <gtest/gtest.h>

#include "index/schema.hpp"
#include "results/results_codec.hpp"
#include "support/test_support.hpp"

namespace quorix::index {
namespace {

results::SourceResults value_named(const std::string& shown) {
    results::SourceResults r;
    r.shown = shown;
    r.work_file_made = true;
    return r;
}

// One run's writing: the record of each key, as if every source were
// redone, in one transaction.
void write_run(const std::string& path, StoredResults& stored, const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        stored.keep(SourceRecord{key, false, results::encode_results(value_named(key)), {}, results::encode_texts({})},
                    99);
    Database db(path, false);
    db.exec("BEGIN IMMEDIATE");
    stored.look_again(db);
    db.exec(source_table_statements());
    stored.write(db);
    db.exec("COMMIT");
}

std::vector<std::string> stored_keys(const std::string& path) {
    Database db(path, true);
    Statement rows(db, "SELECT key FROM stored_results ORDER BY key");
    std::vector<std::string> keys;
    while (rows.step()) keys.push_back(rows.text(0));
    return keys;
}

// Prepares an application id so that the file reads as a QUORIX database.
void mark(const std::string& path) {
    Database db(path, false);
    db.exec("PRAGMA application_id = " + std::to_string(APPLICATION_ID) +
            "; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION));
}

TEST(StoredResults, TakenBackWithTheSameSettingsOnly) {
    test::TempDir dir;
    const std::string path = dir.file("index.db");
    mark(path);
    StoredResults first;
    first.open(path, "settings A");
    write_run(path, first, {"a.c"});

    platform::InputFolders folders;
    StoredResults same;
    same.open(path, "settings A");
    SourceRecord record{"a.c"};
    const std::optional<results::SourceResults> back = same.reuse(record, folders);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->shown, "a.c");
    EXPECT_TRUE(record.reused);
    SourceRecord unknown{"b.c"};
    EXPECT_FALSE(same.reuse(unknown, folders));

    StoredResults other;
    other.open(path, "settings B");
    SourceRecord again{"a.c"};
    EXPECT_FALSE(other.reuse(again, folders));
}

TEST(StoredResults, ARunThatFindsAnotherRunsRowsKeepsNoneOfThem) {
    test::TempDir dir;
    const std::string path = dir.file("index.db");
    mark(path);
    StoredResults first;
    first.open(path, "settings A");
    write_run(path, first, {"a.c"});

    // This run reads the database, then another run with other settings
    // writes it, then this run writes.
    StoredResults late;
    late.open(path, "settings A");
    StoredResults between;
    between.open(path, "settings B");
    write_run(path, between, {"other.c"});
    EXPECT_EQ(stored_keys(path), std::vector<std::string>{"other.c"});

    platform::InputFolders folders;
    SourceRecord record{"a.c"};
    ASSERT_TRUE(late.reuse(record, folders));
    late.keep(std::move(record), 99);
    write_run(path, late, {"new.c"});
    EXPECT_EQ(stored_keys(path), (std::vector<std::string>{"a.c", "new.c"}));

    // What is left is taken back with this run's settings.
    StoredResults next;
    next.open(path, "settings A");
    SourceRecord a{"a.c"};
    EXPECT_TRUE(next.reuse(a, folders));
}

}  // namespace
}  // namespace quorix::index
