// Rows of one table written many to a statement: an INSERT that names
// rows_per_run rows at once runs SQLite's statement machinery once for all
// of them, where a statement per row costs a run, a reset and the
// bindings' checks for each.  The values of a row are kept until the batch
// is full (texts in one buffer of the batch's own), then bound and run in
// the order they were added, so the rows take the same row ids, in the
// same order, as they would one by one.  The last rows go in statements of
// one row each at flush().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/sqlite_db.hpp"

namespace quorix::index {

class RowBatch {
public:
    // head: "INSERT INTO t(a, b)" (or "INSERT OR IGNORE ..."), columns its
    // column count.
    RowBatch(Database& db, std::string_view head, int columns, int rows_per_run = 64);
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;

    // The values of a row, column by column; end_row() after the last.
    RowBatch& add(std::int64_t value);
    RowBatch& add(std::optional<std::int64_t> value);
    RowBatch& add_text(std::string_view text);
    RowBatch& add_blob(std::string_view bytes);
    RowBatch& add_null();
    void end_row();
    // Writes the rows not written yet.  Rows left unflushed are not written.
    void flush();

private:
    enum class Kind : std::uint8_t { Null, Integer, Text, Blob };
    struct Cell {
        Kind kind;
        std::int64_t value;  // the integer, or the offset of the bytes in texts_
        std::size_t size;
    };
    void bind_rows(Statement& s, std::size_t first_cell, int rows) const;

    int columns_;
    int rows_per_run_;
    Statement full_;
    Statement single_;
    std::vector<Cell> cells_;
    std::string texts_;
    int rows_ = 0;
};

}  // namespace quorix::index
