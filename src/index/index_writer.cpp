// The rows are written table by table in the order of the run: sources in
// file order, functions and calls in place order, identifiers in name
// order.  Every name (of a function, an identifier, a macro) is kept once
// in names; the identifiers' names come first, in their order, so the rows
// of identifiers arrive in the order of its key.
#include "index/index_writer.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <future>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "exports/call_graph.hpp"
#include "index/file_digest.hpp"
#include "index/index_delta.hpp"
#include "index/index_stream.hpp"
#include "index/line_list.hpp"
#include "index/row_batch.hpp"
#include "index/row_digests.hpp"
#include "metrics/metrics_lookup.hpp"
#include "index/schema.hpp"
#include "index/sqlite_db.hpp"
#include "platform/new_file.hpp"

namespace quorix::index {

using analysis::FunctionRecord;

namespace {

// The names, each kept as a view of a text that outlives the writer (the
// function table's, the captured macros') or as a copy (the cross-reference
// tree's, which its report releases while the writer goes on).
class NameTable {
public:
    void reserve(size_t count) {
        ids_.reserve(count);
        names_.reserve(count);
    }
    std::int64_t id(std::string_view name) {
        auto [it, added] = ids_.try_emplace(name, static_cast<std::int64_t>(names_.size()) + 1);
        if (added) names_.push_back(name);
        return it->second;
    }
    // The names of the tree in order, first of all: kept as copies, side by
    // side in one text, since the tree may go before the names are written.
    void copy_first(const analysis::XrefTree& tree, const std::vector<std::uint32_t>& in_order) {
        std::size_t size = 0;
        for (std::uint32_t number : in_order) size += tree.name(number).size();
        copies_.reserve(size);  // never grows past it: the views stay
        for (std::uint32_t number : in_order) {
            const std::string_view name = tree.name(number);
            const std::size_t at = copies_.size();
            copies_ += name;
            id(std::string_view(copies_).substr(at, name.size()));
        }
    }
    // The id of an entry's name, looked up once per entry.
    std::int64_t entry_id(const analysis::FunctionEntry& entry) {
        const auto serial = static_cast<std::size_t>(entry.serial);
        if (serial >= by_entry_.size()) by_entry_.resize(serial + 1, 0);
        std::int64_t& known = by_entry_[serial];
        if (known == 0) known = id(entry.name);
        return known;
    }
    void write(Database& db) const {
        RowBatch insert(db, "INSERT INTO names(id, name)", 2);
        for (size_t i = 0; i < names_.size(); ++i) {
            insert.add(static_cast<std::int64_t>(i + 1)).add_text(names_[i]);
            insert.end_row();
        }
        insert.flush();
    }

private:
    std::unordered_map<std::string_view, std::int64_t> ids_;
    std::vector<std::string_view> names_;
    std::string copies_;
    std::vector<std::int64_t> by_entry_;  // by serial; 0: not looked up yet
};

// What the writer knows while it writes: the connection, the names, and
// which source each of the run's name copies stands for.
struct Writer {
    Database& db;
    const CapturedRun& captured;
    NameTable names;
    std::unordered_map<const std::string*, std::int64_t> source_of_copy;  // source id
    // The figures of each definition, handed out in place order; made
    // beside the first rows when figures_made is given.
    metrics::MetricsLookup figures;
    std::future<metrics::MetricsLookup> figures_made;

    std::optional<std::int64_t> source_of(const std::string* copy) const {
        auto it = source_of_copy.find(copy);
        return it == source_of_copy.end() ? std::nullopt : std::optional(it->second);
    }
    std::int64_t file_of_source(std::int64_t source) const {
        return static_cast<std::int64_t>(captured.sources()[static_cast<size_t>(source - 1)].file) + 1;
    }
};

std::optional<std::int64_t> path_column(PathId id) {
    return id == NO_PATH ? std::nullopt : std::optional<std::int64_t>(static_cast<std::int64_t>(id) + 1);
}

void bind_facts(Statement& s, int first, const std::optional<FileFacts>& facts) {
    if (!facts) {
        s.bind_null(first).bind_null(first + 1).bind_null(first + 2);
        return;
    }
    s.bind(first, facts->size).bind(first + 1, facts->mtime_ns).bind_blob(first + 2, facts->sha256);
}

void write_meta(Writer& w, const RunContext& ctx) {
    Statement insert(w.db, "INSERT INTO meta(key, value) VALUES(?, ?)");
    const RunOptions& o = ctx.options;
    const std::string settings = "outputs " + std::to_string(o.output_flags) + "\nmodes " +
                                 std::to_string(o.mode_flags) + "\ndepth " + std::to_string(o.tree_depth) +
                                 (ctx.extended.modern ? "\nmodern" : "") + "\n";
    insert.bind(1, "format").bind(2, "quorix-index").run();
    insert.bind(1, "program").bind(2, "QUORIX " QUORIX_VERSION).run();
    insert.bind(1, "settings").bind(2, settings).run();
}

// Files and sources, with the facts of each file read once; the files
// read of the first streamed sources are there already.
void write_files_and_sources(Writer& w, std::size_t streamed) {
    const std::vector<std::string>& paths = w.captured.paths();
    const std::vector<std::optional<FileFacts>> facts = w.captured.file_facts();
    Statement file(w.db, "INSERT INTO files(id, path, base, size, mtime, hash) VALUES(?, ?, ?, ?, ?, ?)");
    for (size_t i = 0; i < paths.size(); ++i) {
        file.bind(1, static_cast<std::int64_t>(i + 1)).bind(2, paths[i]);
        file.bind(3, std::filesystem::path(paths[i]).filename().string());
        bind_facts(file, 4, facts[i]);
        file.run();
    }
    Statement source(w.db,
                     "INSERT INTO sources(id, name, file, path, size, mtime, hash, settings) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    Statement read(w.db, "INSERT OR IGNORE INTO files_read(source, file) VALUES(?, ?)");
    const std::vector<CapturedSource>& sources = w.captured.sources();
    for (size_t i = 0; i < sources.size(); ++i) {
        const CapturedSource& s = sources[i];
        const auto id = static_cast<std::int64_t>(i + 1);
        if (s.name_copy != nullptr) w.source_of_copy.emplace(s.name_copy, id);
        source.bind(1, id).bind(2, s.name).bind(3, static_cast<std::int64_t>(s.file) + 1).bind(4, paths[s.file]);
        bind_facts(source, 5, facts[s.file]);
        source.bind(8, s.settings).run();
        if (i < streamed) continue;
        for (PathId f : s.files_read) read.bind(1, id).bind(2, static_cast<std::int64_t>(f) + 1).run();
    }
}

// The figures of the definition r, the function id's row of the metrics
// table.
void write_figures(Writer& w, RowBatch& insert, const FunctionRecord* r, std::int64_t id) {
    const metrics::FunctionMetrics* m = w.figures.take(*r->file, r->line, r->entry->name);
    if (m == nullptr) return;
    insert.add(id).add(std::int64_t{m->first_line}).add(std::int64_t{m->last_line}).add(std::int64_t{m->lines});
    insert.add(std::int64_t{m->statements}).add(std::int64_t{m->max_depth}).add(std::int64_t{m->parameters});
    insert.add(std::int64_t{m->complexity}).add(std::int64_t{m->fan_in}).add(std::int64_t{m->fan_out});
    insert.add(std::int64_t{m->max_if_depth}).end_row();
}

void write_function(Writer& w, RowBatch& insert, const FunctionRecord* r, std::int64_t id, std::int64_t source) {
    insert.add(id).add(w.names.entry_id(*r->entry)).add(source).add(w.file_of_source(source));
    const int first = r->name_line > 0 ? std::min(r->name_line, r->line) : r->line;
    insert.add(std::int64_t{first}).add(std::int64_t{std::max(r->end_line, r->line)});
    insert.add(std::int64_t{r->file_local ? 1 : 0});
    const std::optional<std::int64_t> prototype_source =
        exports::has_own_prototype(*r->entry) ? w.source_of(r->entry->prototype_file) : std::nullopt;
    if (prototype_source)
        insert.add(w.file_of_source(*prototype_source)).add(std::int64_t{r->entry->prototype_line});
    else
        insert.add_null().add_null();
    insert.add(std::int64_t{r->line}).end_row();
}

// Definitions and calls in one walk in place order, as the call tree reads
// them: the calls of a definition are the call records after it up to the
// next definition.
void write_functions_and_calls(Writer& w, const std::vector<const FunctionRecord*>& by_place) {
    RowBatch function(w.db,
                      "INSERT INTO functions(id, name, source, file, line, end_line, file_local, prototype_file, "
                      "prototype_line, body_line)",
                      10);
    RowBatch call(w.db, "INSERT INTO calls(caller, callee, source, line, depth)", 5);
    RowBatch figures(w.db,
                     "INSERT INTO metrics(function, first_line, last_line, lines, statements, max_brace_depth, "
                     "parameters, complexity, fan_in, fan_out, max_if_depth)",
                     11);
    if (w.figures_made.valid()) w.figures = w.figures_made.get();
    std::int64_t next = 1;
    std::optional<std::int64_t> caller;
    const std::string* caller_file = nullptr;  // a definition's calls are in its own file
    for (const FunctionRecord* r : by_place) {
        if (r->kind < analysis::KIND_DEFINITION) continue;
        const std::optional<std::int64_t> source = w.source_of(r->file);
        if (r->file != caller_file) caller.reset();
        if (r->kind == analysis::KIND_DEFINITION) {
            caller.reset();
            caller_file = r->file;
            if (!source) continue;
            caller = next++;
            write_function(w, function, r, *caller, *source);
            write_figures(w, figures, r, *caller);
            continue;
        }
        if (!source) continue;
        call.add(caller).add(w.names.entry_id(*r->entry)).add(*source).add(std::int64_t{r->line});
        call.add(std::int64_t{r->kind}).end_row();
    }
    function.flush();
    call.flush();
    figures.flush();
}

// The tree's names are the first of the name table, in name order.
void write_identifiers(Writer& w, const analysis::XrefTree& tree, const std::vector<std::uint32_t>& in_order) {
    RowBatch insert(w.db, "INSERT OR IGNORE INTO identifiers(name, source, lines)", 3);
    std::string lines;
    std::int64_t name_id = 0;
    for (std::uint32_t number : in_order) {
        ++name_id;
        tree.for_each_place(number, [&](const std::string& file, std::span<const int> file_lines) {
            const std::optional<std::int64_t> source = w.source_of(&file);
            if (!source) return;
            lines.clear();
            LineEncoder encoder(lines);
            for (int line : file_lines) encoder.add(line);
            insert.add(name_id).add(*source).add_blob(lines).end_row();
        });
    }
    insert.flush();
}

// The first streamed #include rows are there already.
void write_preprocessor_rows(Writer& w, const exports::KeptSources& kept, std::size_t streamed) {
    Statement include(w.db, "INSERT INTO includes(file, line, name, found) VALUES(?, ?, ?, ?)");
    const std::vector<CapturedInclude>& includes = w.captured.includes();
    for (std::size_t i = streamed; i < includes.size(); ++i)
        include.bind(1, static_cast<std::int64_t>(includes[i].file) + 1).bind(2, includes[i].line).bind(3, includes[i].name)
            .bind(4, path_column(includes[i].found)).run();
    RowBatch macro(w.db, "INSERT INTO macros(name, file, line)", 3);
    for (const CapturedMacro& m : w.captured.macros())
        macro.add(w.names.id(m.name)).add(static_cast<std::int64_t>(m.file) + 1).add(std::int64_t{m.line}).end_row();
    macro.flush();
    // The exports keep one entry per source, in the same order.
    if (kept.sources().size() != w.captured.sources().size()) return;
    Statement group(w.db, "INSERT INTO conditionals(source, line, end_line, depth, branches) VALUES(?, ?, ?, ?, ?)");
    for (size_t i = 0; i < kept.sources().size(); ++i) {
        for (const ConditionalGroup& g : kept.sources()[i].conditionals) {
            std::string branches;
            for (int line : g.branches) branches += (branches.empty() ? "" : " ") + std::to_string(line);
            group.bind(1, static_cast<std::int64_t>(i + 1)).bind(2, g.line);
            group.bind(3, g.end_line == 0 ? std::nullopt : std::optional<std::int64_t>(g.end_line));
            group.bind(4, g.level).bind(5, branches).run();
        }
    }
}

// The files and sources, with the facts of this run, and what the run
// found in them.  With streamed, the tables are made and the rows it
// counts written.  tree_read is told once the cross-reference tree is no
// longer read.
void write_all(Writer& w, const RunContext& ctx, const analysis::FunctionTable& table,
               const analysis::XrefTree& xref_tree, const exports::KeptSources& kept, StoredResults& stored,
               const StreamedRows* streamed, const RowOrder& order, const std::function<void()>& tree_read) {
    stored.look_again(w.db);
    if (streamed == nullptr) w.db.exec(table_statements());
    write_meta(w, ctx);
    stored.write(w.db, streamed != nullptr);
    write_files_and_sources(w, streamed != nullptr ? streamed->sources : 0);
    w.names.reserve(xref_tree.size() + table.records().size() / 8 + w.captured.macros().size());
    w.names.copy_first(xref_tree, order.names);
    write_identifiers(w, xref_tree, order.names);
    if (tree_read) tree_read();
    write_functions_and_calls(w, order.by_place);
    write_preprocessor_rows(w, kept, streamed != nullptr ? streamed->includes : 0);
    w.names.write(w.db);
    w.db.exec(index_statements());
    w.db.exec("PRAGMA application_id = " + std::to_string(APPLICATION_ID) +
              "; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION));
}

[[noreturn]] void refuse(const std::string& path, const DatabaseCheck& check) {
    fatal_error(database_refusal(path, check));
}

// The state of the database --db names, ending the run when it is unusable.
DatabaseState usable_state(const std::string& path) {
    const DatabaseCheck check = check_database(path);
    if (check.state != DatabaseState::Missing && check.state != DatabaseState::Usable) refuse(path, check);
    return check.state;
}

// What the index is written from.
struct Sources {
    const RunContext& ctx;
    const analysis::FunctionTable& table;
    const analysis::XrefTree& xref_tree;
    const exports::KeptSources& kept;
    const CapturedRun& captured;
    const metrics::MetricsList& figures;
    StoredResults& stored;
    IndexStream& stream;
    const std::function<void()>& tree_read;
};

// A database whose rows were made from the same sources with the same
// settings: only the rows that differ are written (index_delta.hpp).
void write_delta(Database& db, const Sources& in, const RowInputs& rows, const std::string& key) {
    Writer w{db, in.captured, {}, {}, metrics::MetricsLookup({}), {}};
    const RowOrder order = order_rows(rows);
    std::future<RowDigests> digests = std::async(std::launch::async, [&] { return digest_rows(rows, order); });
    in.stored.look_again(db);
    db.exec("DELETE FROM meta");
    write_meta(w, in.ctx);
    in.stored.write(db);
    write_changed_rows(db, rows, digests.get(), key);
}

// With streamed, the transaction is open already; it stays open for the
// run's record (OpenIndex::commit).
void write_in_one_transaction(Database& db, const Sources& in, const StreamedRows* streamed = nullptr) {
    db.exec("PRAGMA cache_size = -65536");
    if (streamed == nullptr) db.exec("BEGIN IMMEDIATE");
    const RowInputs rows{in.table, in.xref_tree, in.kept, in.captured, in.figures};
    const std::string key = rows_key(in.ctx, in.captured);
    if (streamed == nullptr && rows_comparable(db, key)) return write_delta(db, in, rows, key);
    // The figures' lookup is made while the first tables are written.
    Writer w{db, in.captured, {}, {}, metrics::MetricsLookup({}),
             std::async(std::launch::async, [&in] { return metrics::MetricsLookup(in.figures); })};
    const RowOrder order = order_rows(rows);
    // Digested while the rows are written: both only read the results, and
    // the tree is left once both are past it.
    std::future<RowDigests> digests = std::async(std::launch::async, [&] { return digest_rows(rows, order); });
    const std::function<void()> tree_read = [&digests, &in] {
        digests.wait();
        if (in.tree_read) in.tree_read();
    };
    write_all(w, in.ctx, in.table, in.xref_tree, in.kept, in.stored, streamed, order, tree_read);
    write_digests(db, digests.get(), key);
}

// A database already under its name: written in write-ahead-log mode, so
// that its readers and a run killed meanwhile see the old or the new.
std::unique_ptr<OpenIndex> write_in_place(const std::string& path, const Sources& in) {
    auto db = std::make_unique<Database>(path, false);
    db->exec("PRAGMA journal_mode = WAL");
    // In write-ahead mode a commit stays whole without a sync of its own;
    // the checkpoint after it syncs the database file.
    db->exec("PRAGMA synchronous = NORMAL");
    write_in_one_transaction(*db, in);
    return std::make_unique<OpenIndex>(path, std::move(db));
}

// A new database is written whole under a name of this run's own, with no
// log and no sync but one at the end, before it takes its name: no run
// (this one ended before, or another one looking meanwhile) ever finds a
// part-made file there.
std::unique_ptr<OpenIndex> write_new(const std::string& path, const Sources& in) {
    std::optional<StreamedDatabase> streamed = in.stream.finish();
    const bool was_streamed = streamed.has_value();
    if (!was_streamed) {
        streamed.emplace();
        streamed->name = std::make_unique<PrivateDatabase>(platform::private_sibling_name(path));
        streamed->db = open_new_database(streamed->name->path());
    }
    write_in_one_transaction(*streamed->db, in, was_streamed ? &streamed->rows : nullptr);
    // The pages written so far go to the file and are synced now, beside
    // the reports: the commit then writes and syncs the run's record alone.
    const int flushed = sqlite3_db_cacheflush(streamed->db->handle());
    if (flushed != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(streamed->db->handle()), flushed);
    if (!platform::sync_file(streamed->name->path()))
        throw DatabaseError("the new database could not be synced", SQLITE_IOERR);
    return std::make_unique<OpenIndex>(path, std::move(streamed->db), std::move(streamed->name));
}

// Another run gave the name to its new database first: this run's, whole
// under its private name, replaces its contents in one step, as a run
// writing in place would (the copy waits for the other run's lock).
void copy_into(const std::string& path, const std::string& made) {
    usable_state(path);
    Database target(path, false);
    target.exec("PRAGMA journal_mode = WAL");
    target.exec("PRAGMA synchronous = NORMAL");
    // Read and written: it is in write-ahead mode now, and this run's own.
    Database source(made, false);
    sqlite3_backup* copy = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (copy == nullptr) throw DatabaseError(sqlite3_errmsg(target.handle()), sqlite3_errcode(target.handle()));
    const int stepped = sqlite3_backup_step(copy, -1);
    const int finished = sqlite3_backup_finish(copy);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(target.handle()), stepped != SQLITE_DONE ? stepped : finished);
    sqlite3_wal_checkpoint_v2(target.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

}  // namespace

void refuse_unusable_database(const ExtendedOptions& settings) {
    if (!settings.db_path.empty()) usable_state(settings.db_path);
}

std::unique_ptr<OpenIndex> write_index(const RunContext& ctx, const analysis::FunctionTable& table,
                                       const analysis::XrefTree& xref_tree, const exports::KeptSources& kept,
                                       const CapturedRun& captured, const metrics::MetricsList& figures,
                                       StoredResults& stored, IndexStream& stream,
                                       const std::function<void()>& tree_read) {
    const std::string& path = ctx.extended.db_path;
    if (path.empty()) return nullptr;
    // Looked at again: another run may have written it meanwhile.
    const DatabaseState state = usable_state(path);
    const Sources in{ctx, table, xref_tree, kept, captured, figures, stored, stream, tree_read};
    try {
        if (state == DatabaseState::Missing) return write_new(path, in);
        return write_in_place(path, in);
    } catch (const DatabaseError& e) {
        fatal_error(path + ": the database could not be written (" + e.what() + "); it is left as it was");
    }
}

IndexBeside::IndexBeside(const RunContext& ctx, const analysis::FunctionTable& table,
                         const analysis::XrefTree& xref_tree, const exports::KeptSources& kept,
                         const CapturedRun& captured, const metrics::MetricsList& figures, StoredResults& stored,
                         IndexStream& stream) {
    if (ctx.extended.db_path.empty()) return;
    auto tree = std::make_shared<std::promise<void>>();
    tree_read_ = tree->get_future().share();
    auto write = [this, &ctx, &table, &xref_tree, &kept, &captured, &figures, &stored, &stream, tree] {
        // Told once, when the writer is past the tree or has ended.
        bool told = false;
        const std::function<void()> tree_read = [&told, &tree] {
            if (!std::exchange(told, true)) tree->set_value();
        };
        try {
            made_ = write_index(ctx, table, xref_tree, kept, captured, figures, stored, stream, tree_read);
        } catch (...) {
            tree_read();
            throw;
        }
        tree_read();
    };
    try {
        done_ = std::async(std::launch::async, write).share();
    } catch (const std::system_error&) {
        // No thread to be had: written now, before the reports.
        std::promise<void> now;
        done_ = now.get_future().share();
        try {
            write();
            now.set_value();
        } catch (...) {
            now.set_exception(std::current_exception());
        }
    }
}

IndexBeside::~IndexBeside() { wait(); }

void IndexBeside::wait_for_tree() const {
    if (tree_read_.valid()) tree_read_.wait();
}

void IndexBeside::wait() const {
    if (done_.valid()) done_.wait();
}

std::unique_ptr<OpenIndex> IndexBeside::take() {
    if (!done_.valid()) return nullptr;
    done_.get();
    return std::move(made_);
}

void OpenIndex::commit(const RunRecord* record) {
    try {
        write_run_record(*db_, record);
        db_->exec("COMMIT");
        if (name_ != nullptr) {
            place_new();
        } else {
            // Folds the log into the database file when no reader holds it.
            sqlite3_wal_checkpoint_v2(db_->handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
    } catch (const DatabaseError& e) {
        fatal_error(path_ + ": the database could not be written (" + e.what() + "); it is left as it was");
    }
    db_.reset();
    name_.reset();
}

// The new database synced once and given its name.
void OpenIndex::place_new() {
    // Later runs write it as any database under its name.
    db_->exec("PRAGMA journal_mode = WAL");
    db_.reset();
    const std::string& made = name_->path();
    if (!platform::sync_file(made)) throw DatabaseError("the new database could not be synced", SQLITE_IOERR);
    const platform::PlaceResult placed = platform::place_new_file(made, path_);
    if (placed == platform::PlaceResult::Failed)
        throw DatabaseError("the new database could not be given its name", SQLITE_CANTOPEN);
    if (placed == platform::PlaceResult::NameTaken) copy_into(path_, made);
}

}  // namespace quorix::index
