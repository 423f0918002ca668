// What tells a later run which rows of the project index it must write
// again: for each source, the SHA-256 of the rows keyed by it (its files
// read, definitions with their figures, calls, identifiers and #if groups),
// and for each file the SHA-256 of its #include and #define rows, each row
// with the names and paths it holds as text, never as ids.  A source whose
// own bytes are as they were may still have other rows (a function it
// defines gains a caller elsewhere, its prototype's place moves): the
// digest shows it, as it digests what the writer would write.
//
// The key of the rows tells whether the rows of the database and of this
// run may be compared at all: the same settings, the same sources in the
// same order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_context.hpp"
#include "index/row_walk.hpp"
#include "index/sqlite_db.hpp"

namespace quorix::index {

struct RowDigests {
    std::vector<std::string> sources;  // by source of the captured run, 32 bytes each
    std::vector<std::string> files;    // by PathId; empty for a file without rows
    // The rows digested, encoded as below: what a database that holds the
    // others is given of a source or a file whose digest differs.
    std::vector<std::string> source_rows;
    std::vector<std::string> file_rows;
};

// The rows as digested: each a kind letter and its columns, numbers in
// unsigned LEB128, texts as their length and bytes.  Of a source: 'r' the
// path of a file read; 'f' a definition (name, line, end line, body line,
// file-local), followed by 'p' and the path and line of its own prototype
// when it has one and by 'm' and its ten figures when it has them; 'c' a
// call in the definition before it, 'C' one outside every definition
// (callee, line, depth); 'i' an identifier (name, lines as the identifiers
// table keeps them); 'g' an #if group (line, end line, depth, the number of
// branches and their lines).  Of a file: 'n' an #include (line, name, then
// 'F' and the path found or '-' for none); 'd' a #define (name, line).
class RowReader {
public:
    explicit RowReader(std::string_view rows) : rows_(rows) {}
    bool done() const { return at_ >= rows_.size(); }
    char kind() { return at_ < rows_.size() ? rows_[at_++] : '\0'; }
    bool next_is(char kind) const { return at_ < rows_.size() && rows_[at_] == kind; }
    std::int64_t number();
    std::string_view text();

private:
    std::string_view rows_;
    std::size_t at_ = 0;
};

RowDigests digest_rows(const RowInputs& in, const RowOrder& order);

// The SHA-256 of the settings of the rows and the keys of the sources, in
// order: two runs with the same key number their sources alike.
std::string rows_key(const RunContext& ctx, const CapturedRun& captured);

// The tables of the digests (made by the full writer's statements).
// Writes them whole for a database whose files are numbered PathId + 1.
void write_digests(Database& db, const RowDigests& digests, const std::string& key);

}  // namespace quorix::index
