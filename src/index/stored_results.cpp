// Stored results are read whole when the run opens the database, taken
// back by the workers (each check reads the folders through the run's
// memory of them, as a preprocessing would, and hashes a file at most once
// a run), and written back in the run's one transaction: a source taken
// back keeps its row, a source redone gets a new one, a source no longer
// in the run loses its row.  Each row keeps the number of the run that
// made it (meta `run` counts the runs), so a reader can tell which sources
// a run redid.
#include "index/stored_results.hpp"

#include <algorithm>
#include <fstream>
#include <shared_mutex>
#include <iterator>
#include <unordered_set>

#include "common/messages.hpp"
#include "index/file_digest.hpp"
#include "index/schema.hpp"
#include "platform/file_times.hpp"
#include "platform/paths.hpp"
#include "results/results_codec.hpp"

namespace quorix::index {

namespace {

// A time this close to the moment it was kept, or after it, may be shared
// by a later write.
constexpr std::int64_t CLOCK_TICK_NS = 2'000'000'000;

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

void add_list(std::string& text, const char* what, const std::vector<std::string>& items) {
    for (const std::string& item : items) text += std::string(what) + " " + item + "\n";
}

void add_macros(std::string& text, const std::vector<MacroSetting>& macros) {
    for (const MacroSetting& m : macros) {
        text += m.kind == MacroSetting::Kind::Define ? "define " : "undefine ";
        text += m.name + (m.function_like ? "(" : " ");
        for (const std::string& p : m.parameters) text += p + ",";
        text += (m.function_like ? ") " : "") + m.value + "\n";
    }
}

std::string run_options_text(const RunOptions& o) {
    return "outputs " + std::to_string(o.output_flags) + "\nmodes " + std::to_string(o.mode_flags) + "\ninput " +
           o.input_path + "\noutput " + o.output_path + "\ncombined " + o.combined_name + "\nwork " +
           o.work_directory + "\ndepth " + std::to_string(o.tree_depth) + "\n";
}

// The long options that shape a source's results: those that change what
// its steps make (the outputs the exports need, the metrics, the site's
// lines, the names shown), not where the run-wide files go.
std::string extended_text(const ExtendedOptions& x) {
    std::string text;
    add_list(text, "include-dir", x.include_dirs);
    add_macros(text, x.macros);
    const bool flags[] = {x.recursive,          !x.files_from.empty(),      !x.compile_commands.empty(),
                          x.modern,             x.utf8,                     !x.json_path.empty(),
                          !x.dot_path.empty(),  !x.include_dot_path.empty(), x.callers,
                          !x.tags_path.empty(), !x.db_path.empty(),         x.tags_prototypes,
                          x.dot_all,            x.include_dot_system,       !x.html_path.empty(),
                          !x.metrics_path.empty()};
    text += "flags ";
    for (bool f : flags) text += f ? '1' : '0';
    text += "\nunwritten " + std::to_string(x.unwritten_outputs) + "\n";
    return text;
}

bool same_stamp(const platform::FileStamp& now, std::int64_t size, std::int64_t mtime) {
    return now.size == size && now.mtime_ns == mtime;
}

// The row of the index's sources table of the source numbered source.
std::int64_t source_row(std::size_t source) {
    return static_cast<std::int64_t>(source) + 1;
}

std::int64_t number_of(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (...) {
        return -1;
    }
}

}  // namespace

std::string part_key(std::string_view bytes) {
    return sha256(bytes).substr(0, 16);
}

std::string source_key(const std::string& shown, const std::string& host_path, const std::string& settings) {
    return shown + '\n' + host_path + '\n' + settings;
}

std::string results_settings(const RunContext& ctx) {
    std::string text = "QUORIX " QUORIX_VERSION "\nformat " + std::to_string(results::RESULTS_FORMAT_VERSION) + "\n";
    text += run_options_text(ctx.options) + extended_text(ctx.extended);
    text += "language " + std::to_string(static_cast<int>(ctx.language)) + "\n";
    add_list(text, "keyword", ctx.keywords.words());
    add_list(text, "include", ctx.include_paths);
    add_list(text, "function", ctx.function_list);
    add_list(text, "predefined", ctx.host.predefined_macros);
    // What else the configuration tells (the host compiler's answers
    // among it) is in its bytes.
    text += "configuration " + ctx.configuration_path + "\n" + sha256(file_bytes(ctx.configuration_path));
    return text;
}

bool made_whole(const RunContext& ctx, const results::SourceResults& r) {
    const RunOptions& o = ctx.options;
    if (r.clock_read) return false;
    if (o.output(OUT_CONDITIONALS) && !r.conditional_listing.made) return false;
    if (!o.output(WORK_FILE_OUTPUTS)) return true;
    return r.preprocessed.made && (!ctx.writes(OUT_INCLUDE_TREE) || r.include_tree.made) &&
           (!o.output(OUT_NESTING) || r.nesting.made) && (!o.output(FUNCTION_OUTPUTS) || r.functions_found) &&
           (!o.output(OUT_FUNCTION_XREF) || r.function_xref.made) && (!o.output(OUT_XREF) || r.xref_found);
}

void StoredResults::open(const std::string& db_path, const std::string& settings) {
    active_ = true;
    settings_ = sha256(settings);
    started_ns_ = platform::clock_now_ns();
    try {
        if (check_database(db_path).state != DatabaseState::Usable) return;
        Database db(db_path, true);
        // One read transaction: every table as one run left it, though
        // another run commits meanwhile.
        db.exec("BEGIN");
        if (db.integer("PRAGMA user_version") == SCHEMA_VERSION) {
            load_previous_outputs(db);
            load(db);
        }
        db.exec("COMMIT");
    } catch (const DatabaseError&) {
        // Nothing to take back: the run redoes every source, and its
        // writing meets the fault again, for real.
        stored_.clear();
        files_.clear();
        previous_outputs_.clear();
        inexact_lookups_.clear();
        previous_lookups_known_ = false;
        lookups_.clear();
        lookup_places_.clear();
        lookup_states_.reset();
    }
}

void StoredResults::load_previous_outputs(Database& db) {
    if (db.integer("SELECT count(*) FROM sqlite_schema WHERE name IN ('run_record', 'run_outputs', 'run_lookups')") != 3)
        return;
    previous_recorded_ns_ = db.integer("SELECT recorded FROM run_record");
    if (previous_recorded_ns_ == 0) return;
    Statement rows(db, "SELECT path, size, mtime, hash FROM run_outputs");
    while (rows.step())
        previous_outputs_.push_back(platform::WrittenFile{rows.text(0), rows.integer(1), rows.integer(2), rows.blob(3)});
    // Every source with stored results now was a source of that run, which
    // kept the lookups of all its sources: they stand for those taken back.
    Statement lookups(db, "SELECT asked, found FROM run_lookups");
    while (lookups.step()) inexact_lookups_.insert(lookups.text(0) + '\0' + lookups.text(1));
    previous_lookups_known_ = true;
}

void StoredResults::load(Database& db) {
    {
        Statement meta(db,
                       "SELECT key, value FROM meta WHERE key IN ('results_settings', 'run', 'run_started', 'sources')");
        bool same = false;
        while (meta.step()) {
            const std::string key = meta.text(0);
            if (key == "results_settings") same = meta.blob(1) == settings_;
            if (key == "run") previous_run_ = number_of(meta.text(1));
            if (key == "run_started") trusted_before_ns_ = number_of(meta.text(1)) - CLOCK_TICK_NS;
            if (key == "sources") previous_sources_ = meta.blob(1);
        }
        if (!same) return;
    }
    load_parts(db);
    load_lookups(db);
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> read = load_files(db);
    Statement rows(db,
                   "SELECT r.key, r.run, r.results, i.lookups, i.source FROM stored_results r JOIN stored_inputs i "
                   "ON i.key = r.key");
    while (rows.step()) {
        Stored& s = stored_[rows.text(0)] = Stored{rows.integer(1), rows.blob(2), rows.blob(3), {}, rows.integer(4)};
        if (auto it = read.find(rows.integer(4)); it != read.end()) s.files = std::move(it->second);
    }
}

// A part whose bytes do not give its key is damaged: it is not kept, and
// the sources that name it are redone.
void StoredResults::load_parts(Database& db) {
    Statement rows(db, "SELECT key, part FROM stored_parts");
    while (rows.step()) {
        std::string key = rows.blob(0);
        std::string part = rows.blob(1);
        if (part_key(part) == key) parts_.try_emplace(std::move(key)).first->second.bytes = std::move(part);
    }
}

std::unordered_map<std::int64_t, std::vector<std::uint32_t>> StoredResults::load_files(Database& db) {
    // Row ids are the places in files_, from 1.
    std::unordered_map<std::int64_t, std::uint32_t> place;
    Statement files(db, "SELECT id, path, size, mtime, hash FROM files ORDER BY id");
    while (files.step()) {
        place.emplace(files.integer(0), static_cast<std::uint32_t>(files_.size()));
        StoredFile& f = files_.emplace_back();
        f.path = files.text(1);
        if (files.is_null(4)) continue;
        f.size = files.integer(2);
        f.mtime = files.integer(3);
        f.hash = files.blob(4);
    }
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> read;
    Statement rows(db, "SELECT source, file FROM files_read");
    while (rows.step()) {
        auto it = place.find(rows.integer(1));
        if (it == place.end()) throw DatabaseError("a file read that the index does not list", SQLITE_CORRUPT);
        read[rows.integer(0)].push_back(it->second);
    }
    file_states_ = std::make_unique<std::atomic<std::uint8_t>[]>(files_.size());
    return read;
}

std::optional<results::SourceResults> StoredResults::reuse(SourceRecord& record, platform::InputFolders& folders,
                                                          results::Definitions definitions) {
    auto it = stored_.find(record.key);
    if (it == stored_.end()) return std::nullopt;
    try {
        if (!files_are_the_same(it->second.files)) return std::nullopt;
        const std::optional<std::vector<std::uint64_t>> lookups = results::decode_numbers(it->second.lookups);
        if (!lookups || !lookups_answer_the_same(*lookups, folders)) return std::nullopt;
        // The parts it names are noted as named for the writing.
        std::optional<results::SourceResults> results = results::decode_results(
            it->second.results,
            [this](const std::string& key) -> const std::string* {
                const auto part = parts_.find(key);
                if (part == parts_.end()) return nullptr;
                if (!part->second.named.load(std::memory_order_relaxed))
                    part->second.named.store(true, std::memory_order_relaxed);
                return &part->second.bytes;
            },
            definitions);
        if (!results) return std::nullopt;
        record.reused = true;
        return results;
    } catch (...) {
        // A lookup left to the source's turn, no memory: it is redone.
        return std::nullopt;
    }
}

namespace {

// What the run found of a lookup the database keeps: whether it finds the
// same now, and whether a source stored or taken back names it.
enum LookupState : std::uint8_t { LOOKUP_SAME = 1, LOOKUP_CHANGED = 2, LOOKUP_NAMED = 4 };

void name_lookup(std::atomic<std::uint8_t>& state) {
    if ((state.load(std::memory_order_relaxed) & LOOKUP_NAMED) == 0) state.fetch_or(LOOKUP_NAMED, std::memory_order_relaxed);
}

}  // namespace

std::int64_t lookup_number(std::string_view asked, std::string_view found) {
    // FNV-1a over both, a NUL between them.
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h](std::string_view bytes) {
        for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    };
    add(asked);
    add(std::string_view("\0", 1));
    add(found);
    h ^= h >> 29;
    const auto n = static_cast<std::int64_t>(h & 0x7FFF'FFFF'FFFF'FFFFull);
    return n == 0 ? 1 : n;
}

bool StoredResults::Lookup::inexact() const {
    return found.empty() || platform::host_path(asked) != found;
}

bool StoredResults::lookups_answer_the_same(const std::vector<std::uint64_t>& numbers,
                                            platform::InputFolders& folders) {
    for (std::uint64_t n : numbers) {
        const auto place = lookup_places_.find(static_cast<std::int64_t>(n));
        if (place == lookup_places_.end()) return false;
        const Lookup& lookup = lookups_[place->second];
        std::atomic<std::uint8_t>& state = lookup_states_[place->second];
        std::uint8_t known = state.load(std::memory_order_acquire);
        if ((known & (LOOKUP_SAME | LOOKUP_CHANGED)) == 0) {
            // The run's memory of the folders answers a path the same every time.
            const std::optional<std::string> found = folders.resolve(lookup.asked);
            known |= found.value_or(std::string()) == lookup.found ? LOOKUP_SAME : LOOKUP_CHANGED;
            state.fetch_or(known, std::memory_order_acq_rel);
        }
        if ((known & LOOKUP_NAMED) == 0) name_lookup(state);
        if ((known & LOOKUP_CHANGED) != 0) return false;
    }
    return true;
}

// A row whose number is not its pair's is damaged: it is not kept, and
// the sources that name it are redone.
void StoredResults::load_lookups(Database& db) {
    if (db.integer("SELECT count(*) FROM sqlite_schema WHERE name = 'stored_lookups'") == 1) {
        Statement rows(db, "SELECT id, asked, found FROM stored_lookups");
        while (rows.step()) {
            Lookup lookup{rows.integer(0), rows.text(1), rows.text(2)};
            if (lookup_number(lookup.asked, lookup.found) != lookup.number) continue;
            lookup_places_.emplace(lookup.number, static_cast<std::uint32_t>(lookups_.size()));
            lookups_.push_back(std::move(lookup));
        }
    }
    lookup_states_ = std::make_unique<std::atomic<std::uint8_t>[]>(lookups_.size());
}

std::string StoredResults::stored_lookups(const std::vector<std::string>& lookups) {
    if (lookups.size() % 2 != 0) return {};
    std::vector<std::uint64_t> numbers;
    numbers.reserve(lookups.size() / 2);
    std::vector<std::size_t> unkept;  // pairs the database does not keep
    for (std::size_t i = 0; i < lookups.size(); i += 2) {
        const std::int64_t n = lookup_number(lookups[i], lookups[i + 1]);
        numbers.push_back(static_cast<std::uint64_t>(n));
        const auto place = lookup_places_.find(n);
        if (place == lookup_places_.end()) {
            unkept.push_back(i);
            continue;
        }
        const Lookup& kept = lookups_[place->second];
        if (kept.asked != lookups[i] || kept.found != lookups[i + 1]) return {};  // one number, two pairs
        name_lookup(lookup_states_[place->second]);
    }
    if (!unkept.empty()) {
        std::lock_guard lock(new_lookups_mutex_);
        for (std::size_t i : unkept) {
            const std::int64_t n = static_cast<std::int64_t>(numbers[i / 2]);
            const auto [place, added] = new_lookup_places_.try_emplace(n, static_cast<std::uint32_t>(new_lookups_.size()));
            if (added) {
                new_lookups_.push_back(Lookup{n, lookups[i], lookups[i + 1]});
                continue;
            }
            const Lookup& made = new_lookups_[place->second];
            if (made.asked != lookups[i] || made.found != lookups[i + 1]) return {};
        }
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return results::encode_numbers(numbers);
}

// The lookups no stored result names any more go; those of the sources
// stored now are added.  After another run's write (or into a new table)
// every lookup named is written.
void StoredResults::write_lookups(Database& db, bool kept_there) const {
    auto named = [this](std::size_t place) {
        return (lookup_states_[place].load(std::memory_order_relaxed) & LOOKUP_NAMED) != 0;
    };
    Statement insert(db, "INSERT OR REPLACE INTO stored_lookups(id, asked, found) VALUES(?, ?, ?)");
    Statement drop(db, "DELETE FROM stored_lookups WHERE id = ?");
    for (std::size_t place = 0; place < lookups_.size(); ++place) {
        const Lookup& l = lookups_[place];
        if (kept_there && !named(place))
            drop.bind(1, l.number).run();
        else if (!kept_there && named(place))
            insert.bind(1, l.number).bind(2, l.asked).bind(3, l.found).run();
    }
    std::lock_guard lock(new_lookups_mutex_);
    for (const Lookup& l : new_lookups_) insert.bind(1, l.number).bind(2, l.asked).bind(3, l.found).run();
}

std::vector<std::pair<std::string, std::string>> StoredResults::inexact_lookups() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    {
        // The recorded run's, which stand for those of the sources it had.
        std::shared_lock lock(lookups_mutex_);
        pairs.reserve(inexact_lookups_.size());
        for (const std::string& pair : inexact_lookups_) {
            const std::size_t nul = pair.find('\0');
            pairs.emplace_back(pair.substr(0, nul), pair.substr(nul + 1));
        }
    }
    for (std::size_t place = 0; place < lookups_.size(); ++place)
        if ((lookup_states_[place].load(std::memory_order_relaxed) & LOOKUP_NAMED) != 0 && lookups_[place].inexact())
            pairs.emplace_back(lookups_[place].asked, lookups_[place].found);
    {
        std::lock_guard lock(new_lookups_mutex_);
        for (const Lookup& l : new_lookups_)
            if (l.inexact()) pairs.emplace_back(l.asked, l.found);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

bool StoredResults::files_are_the_same(const std::vector<std::uint32_t>& files) {
    for (std::uint32_t file : files)
        if (!file_is_the_same(file)) return false;
    return true;
}

namespace {

enum FileState : std::uint8_t { FILE_UNKNOWN, FILE_SAME, FILE_CHANGED };

}  // namespace

bool StoredResults::file_is_the_same(std::uint32_t n) {
    std::atomic<std::uint8_t>& state = file_states_[n];
    const std::uint8_t known = state.load(std::memory_order_acquire);
    if (known != FILE_UNKNOWN) return known == FILE_SAME;
    // Two sources may ask at once: both find the same.
    const bool same = same_bytes(files_[n]);
    state.store(same ? FILE_SAME : FILE_CHANGED, std::memory_order_release);
    return same;
}

bool StoredResults::same_bytes(const StoredFile& file) {
    const std::string& path = file.path;
    const std::string& hash = file.hash;
    if (hash.empty()) return false;  // it could not be read then
    const std::optional<platform::FileStamp> stamp = platform::file_stamp(path);
    if (!stamp) return false;
    if (same_stamp(*stamp, file.size, file.mtime) && file.mtime < trusted_before_ns_) return true;
    {
        std::lock_guard lock(mutex_);
        if (auto it = hashes_.find(path); it != hashes_.end()) return it->second == hash;
    }
    const std::optional<FileFacts> facts = file_facts(path);
    std::optional<std::string> now = facts ? std::optional(facts->sha256) : std::nullopt;
    const bool same = now == hash;
    std::lock_guard lock(mutex_);
    hashes_.emplace(path, std::move(now));
    return same;
}

std::vector<std::string> StoredResults::keys() const {
    std::vector<std::string> keys;
    for (const Kept& k : kept_) keys.push_back(k.record.key);
    return keys;
}

bool StoredResults::every_source_kept(std::size_t count) const {
    if (!active_ || kept_.size() != count) return false;
    for (const Kept& k : kept_)
        if (!k.record.reused && k.record.results.empty()) return false;
    return true;
}

// The parts a record made are kept once for the run: most of them are
// those of headers every source reads.
void StoredResults::keep(SourceRecord record, std::size_t captured_source) {
    if (!record.reused) {
        record.part_keys.clear();
        for (auto& [key, part] : record.parts) {
            made_parts_.try_emplace(key, std::move(part));
            record.part_keys.push_back(key);
        }
        record.parts = {};
    }
    kept_.push_back(Kept{std::move(record), captured_source});
}

// The rows of the sources taken back, as they were read.
void StoredResults::write_taken_back(Statement& results, Statement& inputs) const {
    for (const Kept& k : kept_) {
        if (!k.record.reused) continue;
        auto it = stored_.find(k.record.key);
        if (it == stored_.end()) continue;
        const Stored& s = it->second;
        results.bind(1, k.record.key).bind(2, s.run).bind_blob(3, s.results).run();
        inputs.bind(1, k.record.key).bind_blob(2, s.lookups).bind(3, source_row(k.captured_source)).run();
    }
}

std::string StoredResults::sources_list() const {
    std::string keys;
    for (const Kept& k : kept_) keys += k.record.key + '\0';
    return sha256(keys);
}

void StoredResults::look_again(Database& db) {
    if (!active_) return;
    std::int64_t run = 0;
    try {
        run = db.integer("SELECT value FROM meta WHERE key = 'run'");
    } catch (const DatabaseError&) {
        // No meta table: a database made but never written.
    }
    written_since_ = run != previous_run_;
}

bool StoredResults::same_run() const {
    if (!active_ || written_since_ || stored_.empty() || sources_list() != previous_sources_) return false;
    for (const Kept& k : kept_)
        if (!k.record.reused) return false;
    return true;
}

namespace {

// Deletes with drop every row listed by select whose key is not one of keys.
void drop_keys_but(Database& db, const char* select, Statement& drop, const std::unordered_set<std::string>& keys) {
    std::vector<std::string> gone;
    Statement rows(db, select);
    while (rows.step())
        if (std::string key = rows.text(0); !keys.contains(key)) gone.push_back(std::move(key));
    for (const std::string& key : gone) drop.bind(1, key).run();
}

// Rows of large blobs: tables with row ids, whose records hold the blobs in
// their overflow pages, not a tree keyed by them.
constexpr const char* STORED_TABLES = R"sql(
CREATE TABLE IF NOT EXISTS stored_results(key TEXT PRIMARY KEY, run INTEGER NOT NULL, results BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS stored_inputs(key TEXT PRIMARY KEY, lookups BLOB NOT NULL, source INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS stored_lookups(id INTEGER PRIMARY KEY, asked TEXT NOT NULL, found TEXT NOT NULL);
)sql";

constexpr const char* STORED_PARTS_TABLE = R"sql(
CREATE TABLE IF NOT EXISTS stored_parts(key BLOB PRIMARY KEY, part BLOB NOT NULL) WITHOUT ROWID;
)sql";

}  // namespace

std::string stored_table_statements() {
    return std::string(STORED_TABLES) + STORED_PARTS_TABLE;
}

void StoredResults::write(Database& db, bool rows_streamed) const {
    if (!active_) return;
    if (rows_streamed) {
        write_lookups(db, false);
        return write_meta(db);
    }
    // Results of other settings, of an older version, or of another run
    // since this one read them, go.
    if (stored_.empty() || written_since_)
        db.exec("DROP TABLE IF EXISTS stored_results; DROP TABLE IF EXISTS stored_inputs; "
                "DROP TABLE IF EXISTS stored_lookups;");
    if (stored_.empty() || written_since_) db.exec("DROP TABLE IF EXISTS stored_parts;");
    db.exec(STORED_TABLES);
    db.exec(STORED_PARTS_TABLE);
    write_parts(db);
    write_lookups(db, !stored_.empty() && !written_since_);
    write_meta(db);
    const std::int64_t run = previous_run_ + 1;

    std::unordered_set<std::string> keys;
    for (const Kept& k : kept_) keys.insert(k.record.key);
    Statement drop_results(db, "DELETE FROM stored_results WHERE key = ?");
    Statement drop_inputs(db, "DELETE FROM stored_inputs WHERE key = ?");
    drop_keys_but(db, "SELECT key FROM stored_results", drop_results, keys);
    drop_keys_but(db, "SELECT key FROM stored_inputs", drop_inputs, keys);
    Statement results(db, "INSERT OR REPLACE INTO stored_results(key, run, results) VALUES(?, ?, ?)");
    Statement inputs(db, "INSERT OR REPLACE INTO stored_inputs(key, lookups, source) VALUES(?, ?, ?)");
    Statement source_now(db, "UPDATE stored_inputs SET source = ? WHERE key = ?");
    if (written_since_) write_taken_back(results, inputs);
    for (const Kept& k : kept_) {
        if (k.record.reused) {
            // Rewritten only when the source moved: the row's blobs go with it.
            const auto it = stored_.find(k.record.key);
            const std::int64_t row = source_row(k.captured_source);
            if (written_since_ || it == stored_.end() || it->second.source != row)
                source_now.bind(1, row).bind(2, k.record.key).run();
            continue;
        }
        if (k.record.results.empty()) {
            drop_results.bind(1, k.record.key).run();
            drop_inputs.bind(1, k.record.key).run();
            continue;
        }
        results.bind(1, k.record.key).bind(2, run).bind_blob(3, k.record.results).run();
        inputs.bind(1, k.record.key).bind_blob(2, k.record.stored_lookups).bind(3, source_row(k.captured_source)).run();
    }
}

void StoredResults::write_meta(Database& db) const {
    Statement meta(db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
    meta.bind(1, "results_settings").bind_blob(2, settings_).run();
    meta.bind(1, "run").bind(2, std::to_string(previous_run_ + 1)).run();
    meta.bind(1, "run_started").bind(2, std::to_string(started_ns_)).run();
    meta.bind(1, "sources").bind_blob(2, sources_list()).run();
}

// The parts the kept results name, each once: those no longer named go,
// those not there yet are added.  After another run's write every part
// is written again (the table was dropped).
void StoredResults::write_parts(Database& db) const {
    std::unordered_map<std::string_view, const std::string*> named;
    for (const Kept& k : kept_) {
        if (k.record.reused || k.record.results.empty()) continue;
        // Most keys are named by many sources: each is looked up once.
        for (const std::string& key : k.record.part_keys)
            if (auto [it, added] = named.try_emplace(key, nullptr); added) it->second = &made_parts_.at(key);
    }
    // Those the sources taken back name (the parts of one that was taken
    // back and then failed in its turn are kept all the same).
    for (const auto& [key, part] : parts_)
        if (part.named.load(std::memory_order_relaxed)) named.try_emplace(key, &part.bytes);
    const bool kept_there = !stored_.empty() && !written_since_;
    if (kept_there) {
        std::vector<std::string> gone;
        Statement rows(db, "SELECT key FROM stored_parts");
        while (rows.step())
            if (std::string key = rows.blob(0); !named.contains(key) || !parts_.contains(key)) gone.push_back(std::move(key));
        Statement drop(db, "DELETE FROM stored_parts WHERE key = ?");
        for (const std::string& key : gone) drop.bind_blob(1, key).run();
    }
    Statement insert(db, "INSERT OR REPLACE INTO stored_parts(key, part) VALUES(?, ?)");
    for (const auto& [key, part] : named)
        if (!kept_there || !parts_.contains(std::string(key))) insert.bind_blob(1, key).bind_blob(2, *part).run();
}

}  // namespace quorix::index
