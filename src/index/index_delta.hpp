// Bringing an existing project index up to date by writing only what
// differs from what it holds.  It applies when the database's rows were
// made with the same settings from the same sources in the same order
// (row_digests.hpp's key): each source keeps its id, so its rows are known
// by it.  A source whose rows digest differently has them deleted and
// written again; so has a file whose #include and #define rows do; the
// files table keeps its rows (with the facts of this run), gains the files
// new to it and loses those no source read; names no row refers to any
// more go, new ones are added.  New rows are numbered after the last, so
// ids tell no order across sources, only within one source or one file,
// whose rows are always written together and in the run's order.
#pragma once

#include <string>

#include "index/row_digests.hpp"
#include "index/row_walk.hpp"
#include "index/sqlite_db.hpp"

namespace quorix::index {

// Inside the run's transaction, before anything is written: whether the
// database holds rows of this schema made under key.
bool rows_comparable(Database& db, const std::string& key);

// Inside the run's transaction, after the meta rows: from digests (made
// from in's rows), the rows of files,
// sources, files_read, functions, calls, identifiers, conditionals,
// includes, macros, metrics, names and the digests, brought to what a full
// run would write, up to ids.
void write_changed_rows(Database& db, const RowInputs& in, const RowDigests& digests, const std::string& key);

}  // namespace quorix::index
