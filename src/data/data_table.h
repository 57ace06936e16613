#pragma once

// The rows of a run: named columns and, per row, a value or nothing for each.
// Rows from a CSV file have every value; rows from JSON objects may leave keys
// out. The values sit back to back in one buffer, so a large file costs little
// more than its own size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/read.h"
#include "util/result.h"

namespace tarvik::data {

using Cells = std::vector<std::optional<std::string>>;

class DataTable {
 public:
  DataTable() = default;
  explicit DataTable(std::vector<std::string> columns) : columns_(std::move(columns)) {}
  // For tables written out in full, as tests do.
  DataTable(std::vector<std::string> columns, const std::vector<Cells>& rows);

  const std::vector<std::string>& columns() const { return columns_; }
  std::size_t row_count() const { return rows_; }

  // Room for this many bytes of values, to spare the growing buffer's copies.
  void reserve_text(std::size_t bytes) { text_.reserve(bytes); }

  // Cells beyond `cells`' length are missing; more cells than columns are dropped.
  void add_row(const Cells& cells);
  void add_row(const std::vector<std::string_view>& cells);
  // The value of one cell; nullopt when the row has none.
  std::optional<std::string_view> cell(std::size_t row, std::size_t column) const;
  // Every row written out; for tests and small tables.
  std::vector<Cells> rows() const;

  // Index of the column whose name, without surrounding spaces, is `name`.
  std::optional<std::size_t> column(std::string_view name) const;

 private:
  void add_cell(std::optional<std::string_view> value);

  std::vector<std::string> columns_;
  std::size_t rows_ = 0;
  std::string text_;                  // every value, back to back
  std::vector<std::uint64_t> cells_;  // per cell: its end in text_ << 1, low bit set when present
};

// An array of objects, one per row; the columns are the keys in order of first
// appearance. Values are strings, numbers (written as in the JSON text) or null
// (an empty value).
Result<DataTable> read_rows(const json::Json& value);

// Labels numbered without data: 1 to 1 000 000.
constexpr std::uint32_t max_label_count = 1000000;
Result<std::uint32_t> read_label_count(const json::Json& value);
// `count` rows without columns, for "{{#}}" and the fields that fill themselves.
DataTable count_table(std::uint32_t count);

}  // namespace tarvik::data
