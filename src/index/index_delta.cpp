// The rows of a source or a file are replaced as a whole: deleted through
// the indexes by their source or file, then inserted from the rows as
// they were digested (row_digests.hpp), in the order of the run.  The
// names the deleted rows held are looked at once the new rows are in;
// those no row refers to any more go.
#include "index/index_delta.hpp"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "index/schema.hpp"

namespace quorix::index {

namespace {

// A files row as the index holds it before this run's changes, joined with the digest of its rows.
// size, mtime and hash are empty where the column is NULL, which is how an unreadable file is
// stored.
struct StoredFile {
    std::int64_t id = 0;
    std::optional<std::int64_t> size, mtime;
    std::optional<std::string> hash;
    std::string digest;  // of its rows; empty: none
    bool read = false;   // a file of this run
};

// An unreadable file matches only a row with all three columns NULL; a readable one needs all
// three equal, and an empty optional equals no value.
bool same_facts(const StoredFile& f, const std::optional<FileFacts>& facts) {
    if (!facts) return !f.size && !f.mtime && !f.hash;
    return f.size == facts->size && f.mtime == facts->mtime_ns && f.hash == facts->sha256;
}

// Fills three parameters in a row from first, in the order size, mtime, hash, so a statement that
// uses it must list them side by side.
void bind_facts(Statement& s, int first, const std::optional<FileFacts>& facts) {
    if (!facts) {
        s.bind_null(first).bind_null(first + 1).bind_null(first + 2);
        return;
    }
    s.bind(first, facts->size).bind(first + 1, facts->mtime_ns).bind_blob(first + 2, facts->sha256);
}

// Brings the stored rows in line with this run. The match steps set the changed flags and file
// ids, the delete step clears old rows, and the later steps insert and tidy up. The public methods
// rely on one another's results, so they must run in the order write_changed_rows calls them.
class DeltaWriter {
public:
    DeltaWriter(Database& db, const RowInputs& in, const RowDigests& digests)
        : db_(db), in_(in), digests_(digests), file_ids_(in.captured.paths().size()),
          file_changed_(in.captured.paths().size(), false), source_changed_(in.captured.sources().size(), false) {}

    void match_files();
    void match_sources();
    void delete_changed_rows();
    // The rows of the sources and files whose digest differs, from what
    // was digested.
    void write_changed();
    void remove_gone_files();
    void remove_unused_names();
    void write_digests();
    void write_sources();

private:
    // A source's id is its position plus one, so the first source is 1. A source put in at the
    // front shifts the ids of those after it, and their rows are then compared with another
    // source's digest.
    static std::int64_t source_id(std::size_t source) { return static_cast<std::int64_t>(source) + 1; }
    std::int64_t file_id(std::string_view path) const;
    std::int64_t name_id(std::string_view name);
    std::unordered_map<std::string, StoredFile> load_files();
    // Deletes with each statement (its ?1 the key) and keeps the names the
    // rows held (the first column each returns).
    void delete_keyed(std::int64_t key, std::initializer_list<Statement*> deletes);
    void write_source(std::size_t source, RowReader rows);
    std::int64_t write_function(std::size_t source, RowReader& rows);
    void write_group(std::size_t source, RowReader& rows);
    void write_file(PathId file, RowReader rows);

    Database& db_;
    const RowInputs& in_;
    const RowDigests& digests_;
    std::vector<std::int64_t> file_ids_;  // by PathId
    // The keys view the captured path strings, so those must stay in place while the writer is in
    // use.
    std::unordered_map<std::string_view, std::int64_t> ids_by_path_;
    std::vector<bool> file_changed_;      // by PathId: its rows are written
    std::vector<bool> source_changed_;
    std::vector<std::int64_t> gone_files_;
    std::vector<std::int64_t> used_names_;  // by rows deleted
    // Name ids found or added so far, to spare a query for each use. They hold good because names
    // are deleted only after the last row is written.
    std::unordered_map<std::string, std::int64_t> names_;

    // These statements are prepared once, as the writer is built, so their tables must exist by
    // then; db_ is declared above them and so is set first.
    Statement find_name_{db_, "SELECT id FROM names WHERE name = ?"};
    Statement add_name_{db_, "INSERT INTO names(name) VALUES(?)"};
    Statement read_{db_, "INSERT OR IGNORE INTO files_read(source, file) VALUES(?, ?)"};
    Statement function_{db_,
                        "INSERT INTO functions(name, source, file, line, end_line, body_line, file_local, "
                        "prototype_file, prototype_line) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"};
    Statement figures_{db_,
                       "INSERT INTO metrics(function, first_line, last_line, lines, statements, max_brace_depth, "
                       "parameters, complexity, fan_in, fan_out, max_if_depth) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};
    Statement call_{db_, "INSERT INTO calls(caller, callee, source, line, depth) VALUES(?, ?, ?, ?, ?)"};
    Statement identifier_{db_, "INSERT OR IGNORE INTO identifiers(name, source, lines) VALUES(?, ?, ?)"};
    Statement group_{db_, "INSERT INTO conditionals(source, line, end_line, depth, branches) VALUES(?, ?, ?, ?, ?)"};
    Statement include_{db_, "INSERT INTO includes(file, line, name, found) VALUES(?, ?, ?, ?)"};
    Statement macro_{db_, "INSERT INTO macros(name, file, line) VALUES(?, ?, ?)"};
};

std::int64_t DeltaWriter::file_id(std::string_view path) const {
    auto it = ids_by_path_.find(path);
    if (it == ids_by_path_.end()) throw DatabaseError("a row names a file the run did not read", SQLITE_INTERNAL);
    return it->second;
}

// Looks in the cache, then in the table, and adds the name if both lack it. The 0 put in the cache
// is a placeholder, overwritten before the id is returned.
std::int64_t DeltaWriter::name_id(std::string_view name) {
    auto [it, added] = names_.try_emplace(std::string(name), 0);
    if (!added) return it->second;
    find_name_.bind(1, name);
    if (find_name_.step()) {
        it->second = find_name_.integer(0);
        find_name_.reset();
        return it->second;
    }
    find_name_.reset();
    add_name_.bind(1, name).run();
    return it->second = sqlite3_last_insert_rowid(db_.handle());
}

void DeltaWriter::write_changed() {
    for (std::size_t i = 0; i < source_changed_.size(); ++i)
        if (source_changed_[i]) write_source(i, RowReader(digests_.source_rows[i]));
    for (std::size_t i = 0; i < file_changed_.size(); ++i)
        if (file_changed_[i]) write_file(static_cast<PathId>(i), RowReader(digests_.file_rows[i]));
}

// Reads the rows as a stream: one kind letter, then the fields of that kind. Each branch must take
// exactly its own fields in the order they were digested, or the next letter is read from the
// wrong place.
void DeltaWriter::write_source(std::size_t source, RowReader rows) {
    const std::int64_t id = source_id(source);
    // The function of the latest f row. Later c rows belong to it: for f, c, c, C the two c calls
    // get its id and the C call gets a NULL caller.
    std::optional<std::int64_t> caller;
    while (!rows.done()) {
        const char kind = rows.kind();
        if (kind == 'r') {
            read_.bind(1, id).bind(2, file_id(rows.text())).run();
        } else if (kind == 'f') {
            caller = write_function(source, rows);
        } else if (kind == 'c' || kind == 'C') {
            call_.bind(1, kind == 'c' ? caller : std::nullopt).bind(2, name_id(rows.text())).bind(3, id);
            call_.bind(4, rows.number());
            call_.bind(5, rows.number()).run();
        } else if (kind == 'i') {
            identifier_.bind(1, name_id(rows.text())).bind(2, id);
            identifier_.bind_blob(3, rows.text()).run();
        } else if (kind == 'g') {
            write_group(source, rows);
        } else {
            throw DatabaseError("the rows of a source could not be read back", SQLITE_INTERNAL);
        }
    }
}

// The definition's row and its figures; its id.
std::int64_t DeltaWriter::write_function(std::size_t source, RowReader& rows) {
    function_.bind(1, name_id(rows.text())).bind(2, source_id(source));
    function_.bind(3, file_ids_[in_.captured.sources()[source].file]);
    for (int column = 4; column <= 7; ++column) function_.bind(column, rows.number());
    // The prototype part is optional. Without it both columns are set to NULL explicitly, since
    // SQLite keeps a statement's bindings across a reset and the last function's values could
    // stay.
    if (rows.next_is('p')) {
        rows.kind();
        function_.bind(8, file_id(rows.text()));
        function_.bind(9, rows.number());
    } else {
        function_.bind_null(8).bind_null(9);
    }
    function_.run();
    // Taken after name_id has done any insert of its own and before figures_ runs, so it is the id
    // of the functions row.
    const std::int64_t id = sqlite3_last_insert_rowid(db_.handle());
    if (!rows.next_is('m')) return id;
    rows.kind();
    figures_.bind(1, id);
    for (int column = 2; column <= 11; ++column) figures_.bind(column, rows.number());
    figures_.run();
    return id;
}

void DeltaWriter::write_group(std::size_t source, RowReader& rows) {
    group_.bind(1, source_id(source)).bind(2, rows.number());
    const std::int64_t end_line = rows.number();
    // An end line of 0 marks a group without one and is stored as NULL.
    group_.bind(3, end_line == 0 ? std::nullopt : std::optional<std::int64_t>(end_line));
    group_.bind(4, rows.number());
    std::string branches;
    // The count comes first, then that many numbers: 3, 12, 15, 20 gives the text "12 15 20", and
    // a count of 0 gives an empty text.
    for (std::int64_t n = rows.number(); n > 0; --n) {
        if (!branches.empty()) branches += ' ';
        branches += std::to_string(rows.number());
    }
    group_.bind(5, branches).run();
}

void DeltaWriter::write_file(PathId file, RowReader rows) {
    const std::int64_t id = file_ids_[file];
    while (!rows.done()) {
        const char kind = rows.kind();
        if (kind == 'n') {
            include_.bind(1, id).bind(2, rows.number());
            include_.bind(3, rows.text());
            // Another kind letter follows the name: F brings the path of the file found, while any
            // other is taken to have no field and leaves found NULL.
            if (rows.kind() == 'F') include_.bind(4, file_id(rows.text()));
            else include_.bind_null(4);
            include_.run();
        } else if (kind == 'd') {
            macro_.bind(1, name_id(rows.text())).bind(2, id);
            macro_.bind(3, rows.number()).run();
        } else {
            throw DatabaseError("the rows of a file could not be read back", SQLITE_INTERNAL);
        }
    }
}

// The outer join keeps files that have no file_rows entry; their digest stays empty, which equals
// the digest of a file without rows in this run.
std::unordered_map<std::string, StoredFile> DeltaWriter::load_files() {
    std::unordered_map<std::string, StoredFile> files;
    Statement rows(db_,
                   "SELECT f.id, f.path, f.size, f.mtime, f.hash, d.digest FROM files f "
                   "LEFT JOIN file_rows d ON d.file = f.id");
    while (rows.step()) {
        StoredFile f;
        f.id = rows.integer(0);
        if (!rows.is_null(2)) f.size = rows.integer(2);
        if (!rows.is_null(3)) f.mtime = rows.integer(3);
        if (!rows.is_null(4)) f.hash = rows.blob(4);
        if (!rows.is_null(5)) f.digest = rows.blob(5);
        files.emplace(rows.text(1), std::move(f));
    }
    return files;
}

// Each file of the run keeps its row (its facts updated) or gets a new
// one; its rows are written when their digest differs.
void DeltaWriter::match_files() {
    std::unordered_map<std::string, StoredFile> stored = load_files();
    const std::vector<std::string>& paths = in_.captured.paths();
    const std::vector<std::optional<FileFacts>> facts = in_.captured.file_facts();
    Statement update(db_, "UPDATE files SET size = ?, mtime = ?, hash = ? WHERE id = ?");
    Statement add(db_, "INSERT INTO files(path, base, size, mtime, hash) VALUES(?, ?, ?, ?, ?)");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto it = stored.find(paths[i]);
        if (it == stored.end()) {
            add.bind(1, paths[i]).bind(2, std::filesystem::path(paths[i]).filename().string());
            bind_facts(add, 3, facts[i]);
            add.run();
            file_ids_[i] = sqlite3_last_insert_rowid(db_.handle());
            ids_by_path_.emplace(paths[i], file_ids_[i]);
            // A new file has no old rows to clear, so it counts as changed only if it has rows to
            // write.
            file_changed_[i] = !digests_.files[i].empty();
            continue;
        }
        StoredFile& f = it->second;
        f.read = true;
        file_ids_[i] = f.id;
        ids_by_path_.emplace(paths[i], f.id);
        // An empty new digest against a stored one is also a change: the old rows go and none are
        // written.
        file_changed_[i] = f.digest != digests_.files[i];
        // The facts can differ while the digest is the same, as when only the time has changed:
        // then the files row alone is updated.
        if (same_facts(f, facts[i])) continue;
        bind_facts(update, 1, facts[i]);
        update.bind(4, f.id).run();
    }
    for (const auto& [path, f] : stored)
        if (!f.read) gone_files_.push_back(f.id);
}

void DeltaWriter::match_sources() {
    // A source with no stored digest keeps an empty string here, and so differs from any digest
    // that isn't empty.
    std::vector<std::string> stored(source_changed_.size());
    Statement rows(db_, "SELECT source, digest FROM source_rows");
    while (rows.step()) {
        const std::int64_t source = rows.integer(0);
        if (source >= 1 && static_cast<std::size_t>(source) <= stored.size())
            stored[static_cast<std::size_t>(source - 1)] = rows.blob(1);
    }
    for (std::size_t i = 0; i < stored.size(); ++i) source_changed_[i] = stored[i] != digests_.sources[i];
}

// Runs each statement to its end for one key. A DELETE with RETURNING gives one result per deleted
// row, here its name id; one without has no columns, so nothing is noted.
void DeltaWriter::delete_keyed(std::int64_t key, std::initializer_list<Statement*> deletes) {
    for (Statement* s : deletes) {
        s->bind(1, key);
        while (s->step())
            if (s->column_count() > 0) used_names_.push_back(s->integer(0));
        s->reset();
    }
}

void DeltaWriter::delete_changed_rows() {
    // Must run before the functions are deleted, because it finds its rows through them.
    Statement metrics(db_, "DELETE FROM metrics WHERE function IN (SELECT id FROM functions WHERE source = ?1)");
    Statement functions(db_, "DELETE FROM functions WHERE source = ?1 RETURNING name");
    Statement calls(db_, "DELETE FROM calls WHERE source = ?1 RETURNING callee");
    Statement identifiers(db_, "DELETE FROM identifiers WHERE source = ?1 RETURNING name");
    Statement groups(db_, "DELETE FROM conditionals WHERE source = ?1");
    Statement read(db_, "DELETE FROM files_read WHERE source = ?1");
    for (std::size_t i = 0; i < source_changed_.size(); ++i)
        if (source_changed_[i]) delete_keyed(source_id(i), {&metrics, &functions, &calls, &identifiers, &groups, &read});
    Statement includes(db_, "DELETE FROM includes WHERE file = ?1");
    Statement macros(db_, "DELETE FROM macros WHERE file = ?1 RETURNING name");
    Statement digest(db_, "DELETE FROM file_rows WHERE file = ?1");
    for (std::size_t i = 0; i < file_changed_.size(); ++i)
        if (file_changed_[i]) delete_keyed(file_ids_[i], {&includes, &macros, &digest});
    // The macro names of gone files are noted as well, so a name that only they used is removed
    // later.
    for (std::int64_t id : gone_files_) delete_keyed(id, {&includes, &macros, &digest});
}

void DeltaWriter::remove_gone_files() {
    Statement drop(db_, "DELETE FROM files WHERE id = ?");
    for (std::int64_t id : gone_files_) drop.bind(1, id).run();
}

// Looked up through the index of each table that names them.
void DeltaWriter::remove_unused_names() {
    // A name held by 50 deleted rows was noted 50 times; sorting and dropping repeats leaves one
    // check for it.
    std::sort(used_names_.begin(), used_names_.end());
    used_names_.erase(std::unique(used_names_.begin(), used_names_.end()), used_names_.end());
    Statement used(db_,
                   "SELECT EXISTS(SELECT 1 FROM functions WHERE name = ?1) OR EXISTS(SELECT 1 FROM calls WHERE callee = ?1) "
                   "OR EXISTS(SELECT 1 FROM identifiers WHERE name = ?1) OR EXISTS(SELECT 1 FROM macros WHERE name = ?1)");
    Statement drop(db_, "DELETE FROM names WHERE id = ?");
    for (std::int64_t id : used_names_) {
        used.bind(1, id);
        // Rows written in this run count too, so a name deleted and then inserted again is kept
        // with its id.
        const bool still = used.step() && used.integer(0) != 0;
        used.reset();
        if (!still) drop.bind(1, id).run();
    }
}

// Only changed entries are stored, as the others already match. An empty file digest is not
// written: its old row was deleted with the file's rows, and load_files reads a missing one as
// empty.
void DeltaWriter::write_digests() {
    Statement source(db_, "INSERT OR REPLACE INTO source_rows(source, digest) VALUES(?, ?)");
    for (std::size_t i = 0; i < source_changed_.size(); ++i)
        if (source_changed_[i]) source.bind(1, source_id(i)).bind_blob(2, digests_.sources[i]).run();
    Statement file(db_, "INSERT OR REPLACE INTO file_rows(file, digest) VALUES(?, ?)");
    for (std::size_t i = 0; i < file_changed_.size(); ++i)
        if (file_changed_[i] && !digests_.files[i].empty()) file.bind(1, file_ids_[i]).bind_blob(2, digests_.files[i]).run();
}

// The sources as the full writer writes them, with the files' ids here.
void DeltaWriter::write_sources() {
    // This table is rebuilt whole, so a source whose rows are unchanged still gets its current
    // name, facts and settings.
    db_.exec("DELETE FROM sources");
    const std::vector<std::string>& paths = in_.captured.paths();
    const std::vector<std::optional<FileFacts>> facts = in_.captured.file_facts();
    Statement source(db_,
                     "INSERT INTO sources(id, name, file, path, size, mtime, hash, settings) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    const std::vector<CapturedSource>& sources = in_.captured.sources();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const CapturedSource& s = sources[i];
        source.bind(1, source_id(i)).bind(2, s.name).bind(3, file_ids_[s.file]).bind(4, paths[s.file]);
        bind_facts(source, 5, facts[s.file]);
        source.bind(8, s.settings).run();
    }
}

}  // namespace

bool rows_comparable(Database& db, const std::string& key) {
    if (db.integer("PRAGMA user_version") != SCHEMA_VERSION) return false;
    // Checked before the SELECT on meta, since SQLite can't prepare a statement on a missing
    // table. A missing rows entry gives false too.
    if (db.integer("SELECT count(*) FROM sqlite_schema WHERE name IN ('source_rows', 'file_rows', 'meta')") != 3)
        return false;
    Statement meta(db, "SELECT value FROM meta WHERE key = 'rows'");
    return meta.step() && meta.blob(0) == key;
}

void write_changed_rows(Database& db, const RowInputs& in, const RowDigests& digests, const std::string& key) {
    db.exec(delta_index_statements());
    // Deleting comes before writing, since the deletes go by source or file and would take the new
    // rows as well.
    DeltaWriter w(db, in, digests);
    w.match_files();
    w.match_sources();
    w.delete_changed_rows();
    w.write_changed();
    w.remove_gone_files();
    w.remove_unused_names();
    w.write_digests();
    w.write_sources();
    // The key describes the rows just written, for rows_comparable to match in a later run.
    Statement meta(db, "INSERT OR REPLACE INTO meta(key, value) VALUES('rows', ?)");
    meta.bind_blob(1, key).run();
}

}  // namespace quorix::index
