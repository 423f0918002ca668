// The questions quorix-query answers, each read from the project index
// with the index that makes it one lookup per name: definitions, callers,
// callees, references, includers, includes, files and macros, and, for
// the line protocol, text and pattern searches over the indexed files and
// the places where a name is assigned.  A NAME may hold * and ?, matched
// against whole names (a '[' stands for itself).  Answers come sorted by
// path and line, each once.  Rows are read in place order (names by text,
// files by path, rows by source or file, then in the run's order within
// one source or file, which every run keeps), never by id alone: a
// database brought up to date by a later run numbers its new rows after
// the last, and answers as a full run's does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "index/sqlite_db.hpp"
#include "query/source_lines.hpp"

namespace quorix::query {

enum class QueryKind {
    Definition,   // functions defined with that name
    Callers,      // calls of it, with the function that makes each
    Callees,      // calls made by it, with the function called
    References,   // every line the name stands on
    Includers,    // #include lines that bring in that file
    Includes,     // #include lines of that file
    File,         // files of that name (base name, or path)
    Macro,        // #define lines of that name
    Symbol,       // references, macro and function definitions together
    Definitions,  // function and macro definitions together
    Assignments,  // references where the name is given a value
    Text,         // lines holding the text
    Pattern,      // lines matching the extended regular expression
};

struct Answer {
    std::string path;
    int line = 0;
    std::string function;  // the enclosing function, or the name the kind answers with
    std::string text;      // the source line, without its line end
    bool operator<(const Answer& o) const { return path != o.path ? path < o.path : line < o.line; }
};

// The text of a function column for a line outside every function.
inline constexpr const char* GLOBAL_SCOPE = "<global>";

class IndexReader {
public:
    // Opens the database read-only; a file that is no usable QUORIX
    // database throws index::DatabaseError with the message to show.
    explicit IndexReader(const std::string& path);

    std::vector<Answer> ask(QueryKind kind, const std::string& name);
    // The stored paths are relative to the folder the run was started in:
    // with a prefix (that folder, as an editor names it) every relative
    // path is read and shown below it.
    void show_below(const std::string& prefix);

private:
    struct Function {
        int line;
        int end_line;
        std::string name;
    };
    std::vector<Answer> answer(QueryKind kind, const std::string& name);
    std::vector<std::int64_t> matching_names(const std::string& pattern);
    std::vector<std::int64_t> matching_files(const std::string& pattern);
    void definitions(const std::vector<std::int64_t>& names, std::vector<Answer>& out);
    void macros(const std::vector<std::int64_t>& names, std::vector<Answer>& out);
    void callers(const std::vector<std::int64_t>& names, std::vector<Answer>& out);
    void callees(const std::vector<std::int64_t>& names, std::vector<Answer>& out);
    void references(const std::vector<std::int64_t>& names, std::vector<Answer>& out);
    void includers(const std::string& pattern, std::vector<Answer>& out);
    void includes(const std::string& pattern, std::vector<Answer>& out);
    void files(const std::string& pattern, std::vector<Answer>& out);
    void search(const std::string& text, bool pattern, std::vector<Answer>& out);
    const std::string& source_path(std::int64_t source);
    std::string enclosing_function(std::int64_t source, int line);
    void finish(std::vector<Answer>& answers);

    index::Database db_;
    std::string prefix_;
    SourceLines lines_;
    std::map<std::int64_t, std::string> source_paths_;
    std::map<std::int64_t, std::vector<Function>> functions_of_;
};

// NAME with '[' made literal, for GLOB.
std::string glob_pattern(const std::string& name);
bool has_wildcard(const std::string& name);

// Whether text assigns a value to name at one of its places: name followed
// by =, op= or ++/--, or preceded by ++/--.
bool assigns(const std::string& text, const std::string& name);

}  // namespace quorix::query
