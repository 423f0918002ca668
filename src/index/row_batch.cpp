/*
 * Collects the values of rows as cells and writes them through two INSERT statements, one for a
 * full batch and one for a single row. The add calls append cells, end_row() counts the row and
 * runs the full statement once enough are waiting, and flush() sends the remainder row by row.
 * Each row needs exactly its column count of values, nulls included, since a cell's column follows
 * from its position alone.
 */
#include "index/row_batch.hpp"

namespace quorix::index {

namespace {

// head VALUES(?, ?), (?, ?) ... for rows rows.
std::string insert_text(std::string_view head, int columns, int rows) {
    std::string row = "(";
    for (int c = 0; c < columns; ++c) row += c == 0 ? "?" : ", ?";
    row += ")";
    std::string text(head);
    text += " VALUES";
    for (int r = 0; r < rows; ++r) text += (r == 0 ? "" : ", ") + row;
    return text;
}

}  // namespace

RowBatch::RowBatch(Database& db, std::string_view head, int columns, int rows_per_run)
    : columns_(columns),
      rows_per_run_(rows_per_run),
      full_(db, insert_text(head, columns, rows_per_run)),
      single_(db, insert_text(head, columns, 1)) {
    cells_.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows_per_run));
}

RowBatch& RowBatch::add(std::int64_t value) {
    cells_.push_back({Kind::Integer, value, 0});
    return *this;
}

RowBatch& RowBatch::add(std::optional<std::int64_t> value) { return value ? add(*value) : add_null(); }

RowBatch& RowBatch::add_text(std::string_view text) {
    // An offset and not a pointer, since texts_ may move its bytes as it grows before the batch is
    // bound.
    cells_.push_back({Kind::Text, static_cast<std::int64_t>(texts_.size()), text.size()});
    texts_ += text;
    return *this;
}

RowBatch& RowBatch::add_blob(std::string_view bytes) {
    cells_.push_back({Kind::Blob, static_cast<std::int64_t>(texts_.size()), bytes.size()});
    texts_ += bytes;
    return *this;
}

RowBatch& RowBatch::add_null() {
    cells_.push_back({Kind::Null, 0, 0});
    return *this;
}

void RowBatch::end_row() {
    if (++rows_ < rows_per_run_) return;
    bind_rows(full_, 0, rows_);
    full_.run_again();
    // Dropped only after the run, as the views just bound point into texts_.
    cells_.clear();
    texts_.clear();
    rows_ = 0;
}

void RowBatch::flush() {
    for (int r = 0; r < rows_; ++r) {
        // Cells lie row after row: with 3 columns, row 2 starts at cell 6.
        bind_rows(single_, static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_), 1);
        single_.run_again();
    }
    cells_.clear();
    texts_.clear();
    rows_ = 0;
}

// Binds the cells of rows rows from first_cell on, every parameter of s.
void RowBatch::bind_rows(Statement& s, std::size_t first_cell, int rows) const {
    const int count = rows * columns_;
    for (int i = 0; i < count; ++i) {
        const Cell& c = cells_[first_cell + static_cast<std::size_t>(i)];
        const std::string_view bytes =
            c.kind == Kind::Text || c.kind == Kind::Blob
                ? std::string_view(texts_).substr(static_cast<std::size_t>(c.value), c.size)
                : std::string_view();
        switch (c.kind) {
            // SQLite numbers parameters from 1, cells count from 0.
            case Kind::Null: s.bind_null(i + 1); break;
            case Kind::Integer: s.bind(i + 1, c.value); break;
            case Kind::Text: s.bind_kept(i + 1, bytes); break;
            case Kind::Blob: s.bind_kept_blob(i + 1, bytes); break;
        }
    }
}

}  // namespace quorix::index
