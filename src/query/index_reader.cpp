/*
 * Answers questions about an indexed source tree: where names are defined, called, used or
 * assigned, which files include which, and which lines hold a text. ask opens a read transaction
 * and calls answer, which turns the name into row ids where the question needs them and runs the
 * queries that append to one vector. finish then sorts that vector, drops repeated lines and fills
 * in the line texts that are still empty. The caches of paths, functions and lines serve a single
 * question and are emptied when the next one starts.
 */
#include "query/index_reader.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "index/line_list.hpp"
#include "index/schema.hpp"
#include "platform/extended_regex.hpp"

namespace quorix::query {

using index::Statement;

namespace {

// The cast is needed because isalnum is undefined for a negative value, which a byte above 127 has
// where char is signed.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The ASCII letters of name in upper case, as the include records keep names.
std::string upper(std::string name) {
    // Only a to z are changed, whatever the locale, so the bytes of other characters and the
    // wildcards stay as they are.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

// Binds pattern to a statement written "... WHERE column GLOB ?1" or, for
// a name without wildcards, compares it as it stands (both use the index).
std::string match_clause(const std::string& column, const std::string& pattern) {
    // Goes together with match_value, which gives the text bound to ?1: both must judge the same
    // pattern, or an escaped GLOB pattern would be compared with "=".
    return has_wildcard(pattern) ? column + " GLOB ?1" : column + " = ?1";
}

std::string match_value(const std::string& pattern) { return has_wildcard(pattern) ? glob_pattern(pattern) : pattern; }

}  // namespace

bool has_wildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// In GLOB a '[' opens a set of characters, so each one is written as "[[]", the set that holds
// only '['. This leaves '*' and '?' as the only wildcards: "a[*" becomes "a[[]*".
std::string glob_pattern(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '[' ? std::string("[[]") : std::string(1, c);
    return out;
}

// Judges one line by its characters alone, without parsing it: the name has to stand as a whole
// word beside ++ or --, or before an assignment operator. In "x.y = 1" this holds for y and not
// for x.
bool assigns(const std::string& text, const std::string& name) {
    if (name.empty()) return false;
    // Each occurrence is tried until one fits: in "n == 0 ? n = 1 : 0" the first n fails and the
    // second one is an assignment.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        // A name character on either side means a longer name, so "count" is not found in
        // "recount" or "counts".
        if ((at > 0 && is_name_char(text[at - 1])) || (end < text.size() && is_name_char(text[end]))) continue;
        size_t before = at;
        while (before > 0 && text[before - 1] == ' ') --before;
        // The size test comes first because before - 2 would wrap around near the start of the
        // text.
        if (before >= 2 && (text.compare(before - 2, 2, "++") == 0 || text.compare(before - 2, 2, "--") == 0))
            return true;
        size_t after = end;
        while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
        // Three characters are enough for the longest operators, "<<=" and ">>=". after is at most
        // the size of text, where substr gives an empty string instead of throwing.
        const std::string rest = text.substr(after, 3);
        if (rest.starts_with("++") || rest.starts_with("--")) return true;
        // "==" begins with '=' too and has to be ruled out. "<=", ">=" and "!=" match neither this
        // test nor the list below.
        if (rest.starts_with("=") && !rest.starts_with("==")) return true;
        for (const char* op : {"+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="})
            if (rest.starts_with(op)) return true;
    }
    return false;
}

namespace {

// path, once it is known to name a QUORIX database that can be read.
const std::string& checked(const std::string& path) {
    const index::DatabaseCheck check = index::check_database(path);
    if (check.state != index::DatabaseState::Usable)
        throw index::DatabaseError(check.state == index::DatabaseState::Missing
                                       ? path + ": no such database (quorix --db=" + path + " writes one)"
                                       : index::database_refusal(path, check),
                                   SQLITE_CANTOPEN);
    // This is the caller's own string handed back, which lets the check stand inside a
    // constructor's initializer.
    return path;
}

}  // namespace

// checked runs before db_ is constructed, so a refused path never gets as far as being opened. The
// version can only be asked of an open database, so that test waits for the body.
IndexReader::IndexReader(const std::string& path) : db_(checked(path), true) {
    if (db_.integer("PRAGMA user_version") < index::SCHEMA_VERSION)
        throw index::DatabaseError(path + ": a QUORIX database of an older version; run quorix --db again",
                                   SQLITE_CANTOPEN);
}

// A pattern that matches no name gives an empty list, and the queries that loop over the ids then
// add nothing.
std::vector<std::int64_t> IndexReader::matching_names(const std::string& pattern) {
    Statement s(db_, "SELECT id FROM names WHERE " + match_clause("name", pattern) + " ORDER BY name");
    s.bind(1, match_value(pattern));
    std::vector<std::int64_t> ids;
    while (s.step()) ids.push_back(s.integer(0));
    return ids;
}

// Files whose base name matches, or whose path ends with "/" + pattern or
// is pattern (for a pattern holding a '/').
std::vector<std::int64_t> IndexReader::matching_files(const std::string& pattern) {
    std::vector<std::int64_t> ids;
    // Without a '/' only the base name is compared, so "util.c" finds the file in whatever folder
    // it lies.
    if (pattern.find('/') == std::string::npos) {
        Statement s(db_, "SELECT id FROM files WHERE " + match_clause("base", pattern) + " ORDER BY path");
        s.bind(1, match_value(pattern));
        while (s.step()) ids.push_back(s.integer(0));
        return ids;
    }
    // "a/util.c" matches that path itself and "src/a/util.c", but not "ba/util.c", because the
    // second pattern asks for a '/' before it. The pattern is escaped even without wildcards,
    // since GLOB is used in either case.
    Statement s(db_, "SELECT id FROM files WHERE path GLOB ?1 OR path GLOB ?2 ORDER BY path");
    s.bind(1, glob_pattern(pattern)).bind(2, "*/" + glob_pattern(pattern));
    while (s.step()) ids.push_back(s.integer(0));
    return ids;
}

const std::string& IndexReader::source_path(std::int64_t source) {
    auto it = source_paths_.find(source);
    if (it != source_paths_.end()) return it->second;
    Statement s(db_, "SELECT path FROM sources WHERE id = ?1");
    s.bind(1, source);
    // An id without a row is remembered as an empty path, so the query runs once for each id in a
    // question.
    return source_paths_[source] = s.step() ? s.text(0) : std::string();
}

std::string IndexReader::enclosing_function(std::int64_t source, int line) {
    auto it = functions_of_.find(source);
    // The first line asked about in a source loads all its functions, and later lines of that
    // source need no query.
    if (it == functions_of_.end()) {
        Statement s(db_,
                    "SELECT fn.line, fn.end_line, n.name FROM functions fn JOIN names n ON n.id = fn.name "
                    "WHERE fn.source = ?1 ORDER BY fn.line, fn.id");
        s.bind(1, source);
        std::vector<Function> list;
        while (s.step()) list.push_back({static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)), s.text(2)});
        it = functions_of_.emplace(source, std::move(list)).first;
    }
    const std::vector<Function>& list = it->second;
    auto after = std::upper_bound(list.begin(), list.end(), line, [](int l, const Function& f) { return l < f.line; });
    if (after == list.begin()) return GLOBAL_SCOPE;
    const Function& f = *(after - 1);
    return line <= f.end_line ? f.name : GLOBAL_SCOPE;
}

// The last member of each answer, its text, is left empty here and in the other queries on tables,
// for finish to fill in.
void IndexReader::definitions(const std::vector<std::int64_t>& names, std::vector<Answer>& out) {
    Statement s(db_,
                "SELECT f.path, fn.line, n.name FROM functions fn JOIN files f ON f.id = fn.file "
                "JOIN names n ON n.id = fn.name WHERE fn.name = ?1 ORDER BY fn.source, fn.id");
    for (std::int64_t name : names) {
        s.bind(1, name);
        while (s.step()) out.push_back({s.text(0), static_cast<int>(s.integer(1)), s.text(2), {}});
        // SQLite refuses to bind a new value to a statement that has been stepped and not reset,
        // so this has to come before the next round.
        s.reset();
    }
}

// Takes the same ids as definitions and appends to the same vector, so answer can run both for one
// question.
void IndexReader::macros(const std::vector<std::int64_t>& names, std::vector<Answer>& out) {
    Statement s(db_,
                "SELECT f.path, m.line, n.name FROM macros m JOIN files f ON f.id = m.file "
                "JOIN names n ON n.id = m.name WHERE m.name = ?1 ORDER BY f.path, m.id");
    for (std::int64_t name : names) {
        s.bind(1, name);
        while (s.step()) out.push_back({s.text(0), static_cast<int>(s.integer(1)), s.text(2), {}});
        s.reset();
    }
}

void IndexReader::callers(const std::vector<std::int64_t>& names, std::vector<Answer>& out) {
    // The LEFT JOINs keep a call that has no calling function in the database; its name then comes
    // back as null and is shown as the global scope. An inner join would lose such calls.
    Statement s(db_,
                "SELECT s.path, c.line, n.name FROM calls c JOIN sources s ON s.id = c.source "
                "LEFT JOIN functions fn ON fn.id = c.caller LEFT JOIN names n ON n.id = fn.name WHERE c.callee = ?1 "
                "ORDER BY c.source, c.id");
    for (std::int64_t name : names) {
        s.bind(1, name);
        while (s.step())
            out.push_back({s.text(0), static_cast<int>(s.integer(1)), s.is_null(2) ? GLOBAL_SCOPE : s.text(2), {}});
        s.reset();
    }
}

void IndexReader::callees(const std::vector<std::int64_t>& names, std::vector<Answer>& out) {
    // Here the name is that of the calling function, and the answer carries the called one. When
    // several functions share the name, the calls of each are listed.
    Statement s(db_,
                "SELECT s.path, c.line, n.name FROM functions fn JOIN calls c ON c.caller = fn.id "
                "JOIN sources s ON s.id = c.source JOIN names n ON n.id = c.callee WHERE fn.name = ?1 "
                "ORDER BY c.source, c.id");
    for (std::int64_t name : names) {
        s.bind(1, name);
        while (s.step()) out.push_back({s.text(0), static_cast<int>(s.integer(1)), s.text(2), {}});
        s.reset();
    }
}

void IndexReader::references(const std::vector<std::int64_t>& names, std::vector<Answer>& out) {
    // A row holds the lines of one name in one source packed into a blob, so one row can give many
    // answers.
    Statement s(db_, "SELECT source, lines FROM identifiers WHERE name = ?1 ORDER BY source");
    for (std::int64_t name : names) {
        s.bind(1, name);
        while (s.step()) {
            const std::int64_t source = s.integer(0);
            const std::string path = source_path(source);
            // The function is looked up for each line, from the list that enclosing_function keeps
            // after the first lookup in the source.
            for (int line : index::decode_lines(s.blob(1)))
                out.push_back({path, line, enclosing_function(source, line), {}});
        }
        s.reset();
    }
}

// Works in two passes, because an include that was resolved is tied to a file id, while one that
// found nothing has only the name it was written with.
void IndexReader::includers(const std::string& pattern, std::vector<Answer>& out) {
    Statement by_found(db_,
                       "SELECT f.path, i.line FROM includes i JOIN files f ON f.id = i.file WHERE i.found = ?1 "
                       "ORDER BY f.path, i.id");
    for (std::int64_t file : matching_files(pattern)) {
        by_found.bind(1, file);
        while (by_found.step()) out.push_back({by_found.text(0), static_cast<int>(by_found.integer(1)), GLOBAL_SCOPE, {}});
        by_found.reset();
    }
    // The includes that found nothing, by the name they were written with.
    Statement by_name(db_,
                      "SELECT f.path, i.line FROM includes i JOIN files f ON f.id = i.file "
                      "WHERE i.found IS NULL AND " + match_clause("i.name", pattern) + " ORDER BY f.path, i.id");
    // The clause above was chosen from pattern and the value is made from its upper-case form. The
    // two agree because upper leaves '*' and '?' alone: "util.h" is compared as "UTIL.H".
    by_name.bind(1, match_value(upper(pattern)));
    while (by_name.step()) out.push_back({by_name.text(0), static_cast<int>(by_name.integer(1)), GLOBAL_SCOPE, {}});
}

void IndexReader::includes(const std::string& pattern, std::vector<Answer>& out) {
    // coalesce takes the base name of the file that was found, or the name in the include record
    // when none was. It stands in the answer where other questions put a function's name.
    Statement s(db_,
                "SELECT f.path, i.line, coalesce(g.base, i.name) FROM includes i JOIN files f ON f.id = i.file "
                "LEFT JOIN files g ON g.id = i.found WHERE i.file = ?1 ORDER BY i.id");
    for (std::int64_t file : matching_files(pattern)) {
        s.bind(1, file);
        while (s.step()) out.push_back({s.text(0), static_cast<int>(s.integer(1)), s.text(2), {}});
        s.reset();
    }
}

void IndexReader::files(const std::string& pattern, std::vector<Answer>& out) {
    Statement s(db_, "SELECT path FROM files WHERE id = ?1");
    for (std::int64_t file : matching_files(pattern)) {
        s.bind(1, file);
        if (s.step()) out.push_back({s.text(0), 1, GLOBAL_SCOPE, {}});
        s.reset();
    }
}

void IndexReader::search(const std::string& text, bool pattern, std::vector<Answer>& out) {
    std::unique_ptr<platform::ExtendedRegex> regex;
    // The expression is built once, before the loop over the files, and not at all for a plain
    // text.
    if (pattern) regex = std::make_unique<platform::ExtendedRegex>(text);
    // The LEFT JOIN also brings in files that are no source themselves. They have no source id to
    // look functions up by, so their hits get the global scope. A file with several source rows is
    // searched once for each, and finish drops the repeated lines.
    Statement s(db_, "SELECT f.path, s.id FROM files f LEFT JOIN sources s ON s.file = f.id ORDER BY f.path, s.id");
    while (s.step()) {
        const std::string path = s.text(0);
        const std::optional<std::int64_t> source = s.is_null(1) ? std::nullopt : std::optional(s.integer(1));
        const std::vector<std::string>& lines = lines_.all(path);
        for (size_t i = 0; i < lines.size(); ++i) {
            // A line with a zero byte is passed over for a pattern but still searched for a plain
            // text. An empty plain text is found in every line.
            const bool hit = pattern ? lines[i].find('\0') == std::string::npos && regex->search(lines[i])
                                     : lines[i].find(text) != std::string::npos;
            if (!hit) continue;
            const int line = static_cast<int>(i + 1);
            out.push_back({path, line, source ? enclosing_function(*source, line) : GLOBAL_SCOPE, lines[i]});
        }
        // Lets go of each file's lines before the next is read, so that a search of the whole tree
        // does not hold them all. It has to wait until the loop above is done with lines.
        lines_.clear();
    }
}

void IndexReader::finish(std::vector<Answer>& answers) {
    // unique compares only neighbours, so the sort has to come first. Being stable, it keeps
    // answers that compare equal in the order they were appended, and the first of them stays.
    std::stable_sort(answers.begin(), answers.end());
    answers.erase(std::unique(answers.begin(), answers.end(),
                              [](const Answer& a, const Answer& b) { return a.path == b.path && a.line == b.line; }),
                  answers.end());
    // The texts are fetched after the repeats are gone, so no line is looked up for a dropped
    // answer. A text already set, as search does, is kept.
    for (Answer& a : answers)
        if (a.text.empty()) a.text = lines_.line(a.path, a.line);
}

// The prefix goes to two places: ask puts it on the paths it returns, and lines_ is told of it for
// its own reading. Changing one without the other would make them disagree.
void IndexReader::show_below(const std::string& prefix) {
    prefix_ = prefix;
    lines_.read_below(prefix);
}

std::vector<Answer> IndexReader::ask(QueryKind kind, const std::string& name) {
    // One question reads one state of the database: a run that commits
    // meanwhile shows in the next question, whole.
    source_paths_.clear();
    functions_of_.clear();
    lines_.clear();
    db_.exec("BEGIN");
    // Ends the transaction on return and also when answer throws; left open, it would make the
    // next question's BEGIN fail. The destructor calls sqlite3_exec directly and ignores its
    // result, so that it throws nothing.
    struct EndRead {
        index::Database& db;
        ~EndRead() { sqlite3_exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr); }
    } end_read{db_};
    std::vector<Answer> answers = answer(kind, name);
    if (!prefix_.empty())
        for (Answer& a : answers) a.path = below_prefix(prefix_, a.path);
    return answers;
}

std::vector<Answer> IndexReader::answer(QueryKind kind, const std::string& name) {
    std::vector<Answer> out;
    switch (kind) {
        case QueryKind::Definition: definitions(matching_names(name), out); break;
        case QueryKind::Macro: macros(matching_names(name), out); break;
        case QueryKind::Definitions: {
            // The ids are looked up once and serve both queries.
            const std::vector<std::int64_t> names = matching_names(name);
            definitions(names, out);
            macros(names, out);
            break;
        }
        case QueryKind::Callers: callers(matching_names(name), out); break;
        case QueryKind::Callees: callees(matching_names(name), out); break;
        case QueryKind::References: references(matching_names(name), out); break;
        case QueryKind::Symbol: {
            const std::vector<std::int64_t> names = matching_names(name);
            // The order of these calls matters where answers for one line compare equal: the one
            // appended first, a reference, is the one finish keeps.
            references(names, out);
            macros(names, out);
            definitions(names, out);
            break;
        }
        case QueryKind::Assignments: {
            // Each name matched, its references kept where they assign it.
            Statement text(db_, "SELECT name FROM names WHERE id = ?1");
            // The name behind each id is fetched because assigns needs it spelled out, not the
            // pattern. With "n*" matching both "node" and "num", the line "num = node;" is kept
            // for num only.
            for (std::int64_t id : matching_names(name)) {
                text.bind(1, id);
                const std::string matched = text.step() ? text.text(0) : std::string();
                text.reset();
                std::vector<Answer> uses;
                references({id}, uses);
                // references leaves the texts empty, so finish has to run before assigns can look
                // at them.
                finish(uses);
                for (Answer& a : uses)
                    if (assigns(a.text, matched)) out.push_back(std::move(a));
            }
            break;
        }
        case QueryKind::Includers: includers(name, out); break;
        case QueryKind::Includes: includes(name, out); break;
        case QueryKind::File: files(name, out); break;
        case QueryKind::Text: search(name, false, out); break;
        case QueryKind::Pattern: search(name, true, out); break;
    }
    // For assignments this is a second pass: it puts the answers of all the matched names in one
    // order and leaves a single answer where two of them are assigned on the same line.
    finish(out);
    return out;
}

}  // namespace quorix::query
