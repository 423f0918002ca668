// The rows of a project index with every id replaced by what it names
// (paths, names, places) and sorted, so that two databases that answer
// alike give the same rows whatever ids they gave them.  Sources keep
// their id: their place in the run.  The files' times are left out (a
// tree laid again has new ones).
#pragma once

#include <string>
#include <vector>

#include "index/sqlite_db.hpp"

namespace quorix::test {

inline const char* const CANONICAL_ROWS[] = {
    "SELECT 'file', path, base, size, hex(hash) FROM files ORDER BY path",
    "SELECT 'source', id, name, path, size, hex(hash), settings FROM sources ORDER BY id",
    "SELECT 'read', r.source, f.path FROM files_read r JOIN files f ON f.id = r.file ORDER BY 2, 3",
    "SELECT 'name', name FROM names ORDER BY name",
    "SELECT 'function', fn.source, fn.line, n.name, f.path, fn.end_line, fn.body_line, fn.file_local, pf.path, "
    "fn.prototype_line FROM functions fn JOIN names n ON n.id = fn.name JOIN files f ON f.id = fn.file "
    "LEFT JOIN files pf ON pf.id = fn.prototype_file ORDER BY 2, 3, 4, 6, 7",
    "SELECT 'call', c.source, c.line, cn.name, c.depth, fn.line, fnn.name FROM calls c JOIN names cn ON cn.id = c.callee "
    "LEFT JOIN functions fn ON fn.id = c.caller LEFT JOIN names fnn ON fnn.id = fn.name ORDER BY 2, 3, 4, 5, 6, 7",
    "SELECT 'ident', n.name, i.source, hex(i.lines) FROM identifiers i JOIN names n ON n.id = i.name ORDER BY 2, 3",
    "SELECT 'include', f.path, i.line, i.name, g.path FROM includes i JOIN files f ON f.id = i.file "
    "LEFT JOIN files g ON g.id = i.found ORDER BY 2, 3, 4, 5",
    "SELECT 'cond', source, line, end_line, depth, branches FROM conditionals ORDER BY 2, 3, 4, 5, 6",
    "SELECT 'macro', n.name, f.path, m.line FROM macros m JOIN names n ON n.id = m.name JOIN files f ON f.id = m.file "
    "ORDER BY 2, 3, 4",
    "SELECT 'metrics', fn.source, fn.line, n.name, m.first_line, m.last_line, m.lines, m.statements, m.max_brace_depth, "
    "m.parameters, m.complexity, m.fan_in, m.fan_out, m.max_if_depth FROM metrics m JOIN functions fn ON fn.id = m.function "
    "JOIN names n ON n.id = fn.name ORDER BY 2, 3, 4, 5",
    // Every row refers to rows that are there.
    "SELECT 'orphan function', id FROM functions WHERE name NOT IN (SELECT id FROM names) "
    "OR file NOT IN (SELECT id FROM files) OR source NOT IN (SELECT id FROM sources)",
    "SELECT 'orphan call', id FROM calls WHERE callee NOT IN (SELECT id FROM names) "
    "OR (caller IS NOT NULL AND caller NOT IN (SELECT id FROM functions))",
    "SELECT 'orphan metrics', function FROM metrics WHERE function NOT IN (SELECT id FROM functions)",
    "SELECT 'orphan include', id FROM includes WHERE file NOT IN (SELECT id FROM files) "
    "OR (found IS NOT NULL AND found NOT IN (SELECT id FROM files))",
    "SELECT 'orphan macro', id FROM macros WHERE name NOT IN (SELECT id FROM names) OR file NOT IN (SELECT id FROM files)",
    "SELECT 'key', key, value FROM meta WHERE key IN ('format', 'program', 'settings') ORDER BY key",
};

inline std::vector<std::string> canonical_rows(const std::string& db_path) {
    std::vector<std::string> rows;
    index::Database db(db_path, true);
    for (const char* sql : CANONICAL_ROWS) {
        index::Statement s(db, sql);
        while (s.step()) {
            std::string row;
            for (int c = 0; c < s.column_count(); ++c) row += (s.is_null(c) ? "NULL" : s.text(c)) + "|";
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace quorix::test
