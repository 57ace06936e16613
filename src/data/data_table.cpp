/*
 * Keeps a table's values in one string and finds them again through an index of end positions.
 * Both add_row overloads go through add_cell, which appends exactly one index entry per column,
 * and cell relies on that to compute a value's place from row and column. read_rows builds such a
 * table from JSON objects, while count_table makes one that has a row count and nothing else.
 */
#include "data/data_table.h"

#include <unordered_map>

#include <fmt/format.h>

#include "data/placeholders.h"

namespace tarvik::data {

namespace {

// A null becomes an empty value that is present, unlike a key left out, which read_rows stores as
// missing. Booleans, arrays and objects are refused.
Result<std::string> read_cell(const json::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return std::string();
  if (value.is_number()) return value.dump();
  return fail(json::invalid_type(value, "a string or a number"));
}

}  // namespace

DataTable::DataTable(std::vector<std::string> columns, const std::vector<Cells>& rows) : columns_(std::move(columns)) {
  for (const auto& row : rows) add_row(row);
}

void DataTable::add_cell(std::optional<std::string_view> value) {
  if (value) text_.append(*value);
  // With "ab" followed by a missing cell in a new table, the entries are 5 (end 2, present) and 4
  // (end 2, missing). An empty value also repeats the previous end, so only the low bit tells it
  // from a missing one.
  cells_.push_back((static_cast<std::uint64_t>(text_.size()) << 1) | (value ? 1u : 0u));
}

void DataTable::add_row(const Cells& cells) {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    add_cell(c < cells.size() && cells[c] ? std::optional<std::string_view>(*cells[c]) : std::nullopt);
  }
  ++rows_;
}

void DataTable::add_row(const std::vector<std::string_view>& cells) {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    add_cell(c < cells.size() ? std::optional<std::string_view>(cells[c]) : std::nullopt);
  }
  ++rows_;
}

// No range check: row and column must lie below the table's counts. The view points into text_, so
// a later add_row may leave it dangling.
std::optional<std::string_view> DataTable::cell(std::size_t row, std::size_t column) const {
  std::size_t i = row * columns_.size() + column;
  std::uint64_t entry = cells_[i];
  if (!(entry & 1)) return std::nullopt;
  std::size_t end = entry >> 1;
  // A value begins where the previous cell ends, also across rows and after missing cells, as
  // those store an end too.
  std::size_t begin = i == 0 ? 0 : cells_[i - 1] >> 1;
  return std::string_view(text_).substr(begin, end - begin);
}

std::vector<Cells> DataTable::rows() const {
  std::vector<Cells> out(rows_);
  for (std::size_t r = 0; r < rows_; ++r) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      auto value = cell(r, c);
      out[r].push_back(value ? std::optional<std::string>(*value) : std::nullopt);
    }
  }
  return out;
}

std::optional<std::size_t> DataTable::column(std::string_view name) const {
  name = trim_name(name);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // The first column wins when two names are equal once trimmed.
    if (trim_name(columns_[i]) == name) return i;
  }
  return std::nullopt;
}

Result<DataTable> read_rows(const json::Json& value) {
  if (!value.is_array()) return fail(json::invalid_type(value, "a sequence"));
  // The columns first, so that every row is laid out alike.
  std::vector<std::string> columns;
  std::unordered_map<std::string, std::size_t> index;
  for (const auto& row : value) {
    if (!row.is_object()) return fail(json::invalid_type(row, "a map"));
    for (auto it = row.begin(); it != row.end(); ++it) {
      // columns.size() is the position the key gets if it is new. [{"a":1},{"b":2,"a":3}] gives a
      // at 0 and b at 1, and the first row then has no b.
      if (index.try_emplace(it.key(), columns.size()).second) columns.push_back(it.key());
    }
  }
  DataTable table(std::move(columns));
  Cells cells;
  for (const auto& row : value) {
    // Resets the reused row, or a key left out here would keep the previous row's value.
    cells.assign(table.columns().size(), std::nullopt);
    for (auto it = row.begin(); it != row.end(); ++it) {
      auto cell = read_cell(it.value());
      if (!cell) return std::move(cell).take_error();
      cells[index[it.key()]] = std::move(cell).value();
    }
    table.add_row(cells);
  }
  return table;
}

Result<std::uint32_t> read_label_count(const json::Json& value) {
  // The type is tested before the value is taken, so 1.5 or "3" ends here with the same message as
  // 0.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 1 || value.get<std::int64_t>() > max_label_count) {
    return fail(fmt::format("The count of labels must be a whole number from 1 to {}.", max_label_count));
  }
  return static_cast<std::uint32_t>(value.get<std::int64_t>());
}

DataTable count_table(std::uint32_t count) {
  DataTable table;
  // Without columns, add_row stores no cells and only raises the row count.
  for (std::uint32_t i = 0; i < count; ++i) table.add_row(Cells{});
  return table;
}

}  // namespace tarvik::data
