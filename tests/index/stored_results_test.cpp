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
        stored.keep(SourceRecord{key, false, results::encode_results(value_named(key)), {}, results::encode_lookups({})},
                    99);
    Database db(path, false);
    db.exec("BEGIN IMMEDIATE");
    stored.look_again(db);
    db.exec(table_statements());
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

// A source that read a header shared by all and one of its own, each with
// a definition: its results name the lists of both.
SourceRecord record_with_headers(const std::string& key, const std::string& own) {
    results::SourceResults r = value_named(key);
    r.includes = {{1, 1, "ALL.H", "all.h"}, {2, 1, "OWN.H", own}};
    r.macro_definitions.add("SHARED", 1, 2, 1);
    r.macro_definitions.add("OWN_" + std::to_string(own.size()), 1, 2, 2);
    results::SharedParts shared{part_key, {}};
    SourceRecord record{key, false, results::encode_results(r, results::Form::Lean, &shared), {},
                        results::encode_lookups({})};
    record.parts = std::move(shared.parts);
    return record;
}

std::int64_t part_count(const std::string& path) {
    Database db(path, true);
    return db.integer("SELECT count(*) FROM stored_parts");
}

TEST(StoredResults, ListsKeptApartLastWhileAStoredResultNamesThem) {
    test::TempDir dir;
    const std::string path = dir.file("index.db");
    mark(path);
    StoredResults first;
    first.open(path, "settings A");
    first.keep(record_with_headers("a.c", "a.h"), 0);
    first.keep(record_with_headers("b.c", "bb.h"), 1);
    write_run(path, first, {});
    EXPECT_EQ(part_count(path), 3);

    // b.c gone, a.c taken back: the list of b.c's own header goes.
    platform::InputFolders folders;
    StoredResults second;
    second.open(path, "settings A");
    SourceRecord a{"a.c"};
    const std::optional<results::SourceResults> back = second.reuse(a, folders);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->macro_definitions.size(), 2u);
    second.keep(std::move(a), 0);
    write_run(path, second, {});
    EXPECT_EQ(part_count(path), 2);

    StoredResults third;
    third.open(path, "settings A");
    SourceRecord again{"a.c"};
    EXPECT_TRUE(third.reuse(again, folders));
}

// The record of a source whose lookups are pairs.
SourceRecord record_with_lookups(StoredResults& stored, const std::string& key, const std::vector<std::string>& pairs) {
    return SourceRecord{key, false, results::encode_results(value_named(key)), {}, stored.stored_lookups(pairs)};
}

std::int64_t lookup_rows(const std::string& path) {
    Database db(path, true);
    return db.integer("SELECT count(*) FROM stored_lookups");
}

// Two sources that asked for the same header keep that lookup once; one
// that finds another answer now is redone, and one that did not ask is
// taken back; a lookup whose row no longer tells its pair redoes those
// that name it.
TEST(StoredResults, LookupsKeptOnceAndAskedAgainOnce) {
    test::TempDir dir;
    const std::string path = dir.file("index.db");
    const std::string header = dir.file("h.h");
    test::write_file(header, "int h;\n");
    mark(path);
    StoredResults first;
    first.open(path, "settings A");
    const std::vector<std::string> found{header, header, dir.file("none.h"), ""};
    first.keep(record_with_lookups(first, "a.c", found), 0);
    first.keep(record_with_lookups(first, "b.c", {header, header}), 1);
    first.keep(record_with_lookups(first, "c.c", {}), 2);
    write_run(path, first, {});
    EXPECT_EQ(lookup_rows(path), 2);
    EXPECT_EQ(first.inexact_lookups(), (std::vector<std::pair<std::string, std::string>>{{dir.file("none.h"), ""}}));

    {
        platform::InputFolders folders;
        StoredResults same;
        same.open(path, "settings A");
        for (const char* key : {"a.c", "b.c", "c.c"}) {
            SourceRecord record{key};
            EXPECT_TRUE(same.reuse(record, folders)) << key;
        }
    }
    {
        // none.h is there now: a.c is redone, b.c still finds h.h.
        test::write_file(dir.file("none.h"), "\n");
        platform::InputFolders folders;
        StoredResults found_now;
        found_now.open(path, "settings A");
        SourceRecord a{"a.c"}, b{"b.c"};
        EXPECT_FALSE(found_now.reuse(a, folders));
        EXPECT_TRUE(found_now.reuse(b, folders));
    }
    {
        Database db(path, false);
        db.exec("UPDATE stored_lookups SET asked = asked || 'x' WHERE found != ''");
    }
    platform::InputFolders folders;
    StoredResults damaged;
    damaged.open(path, "settings A");
    SourceRecord b{"b.c"}, c{"c.c"};
    EXPECT_FALSE(damaged.reuse(b, folders));
    EXPECT_TRUE(damaged.reuse(c, folders));
}

// The lookups no stored result names go with the last source that named
// them.
TEST(StoredResults, LookupsGoWithTheLastSourceThatNamedThem) {
    test::TempDir dir;
    const std::string path = dir.file("index.db");
    mark(path);
    StoredResults first;
    first.open(path, "settings A");
    first.keep(record_with_lookups(first, "a.c", {dir.file("a.h"), "", dir.file("all.h"), ""}), 0);
    first.keep(record_with_lookups(first, "b.c", {dir.file("all.h"), ""}), 1);
    write_run(path, first, {});
    EXPECT_EQ(lookup_rows(path), 2);

    platform::InputFolders folders;
    StoredResults second;
    second.open(path, "settings A");
    SourceRecord b{"b.c"};
    ASSERT_TRUE(second.reuse(b, folders));
    second.keep(std::move(b), 0);
    write_run(path, second, {});
    EXPECT_EQ(lookup_rows(path), 1);
    StoredResults third;
    third.open(path, "settings A");
    SourceRecord again{"b.c"};
    EXPECT_TRUE(third.reuse(again, folders));
}

}  // namespace
}  // namespace quorix::index
