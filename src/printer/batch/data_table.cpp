/*
 * Turns a JSON array of objects into a table of text cells, with columns in the order their keys
 * first turn up. A key missing from a row leaves its cell unset, while a null gives an empty
 * string: [{"a":1},{"b":null}] yields columns a and b, a first row of "1" and unset, and a second
 * of unset and "". One bad row or value fails the whole read.
 */
#include "printer/batch/data_table.h"

#include <unordered_map>

#include "printer/batch/placeholders.h"

namespace tarvik::batch {

namespace {

Result<std::string> read_cell(const json::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return std::string();
  if (value.is_number()) return value.dump();
  return fail(json::invalid_type(value, "a string or a number"));
}

}  // namespace

std::optional<std::size_t> DataTable::column(std::string_view name) const {
  name = trim_name(name);
  // Both sides are compared trimmed, and the first match wins.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (trim_name(columns[i]) == name) return i;
  }
  return std::nullopt;
}

Result<DataTable> read_rows(const json::Json& value) {
  if (!value.is_array()) return fail(json::invalid_type(value, "a sequence"));
  DataTable table;
  std::unordered_map<std::string, std::size_t> index;
  table.rows.reserve(value.size());
  for (const auto& row : value) {
    if (!row.is_object()) return fail(json::invalid_type(row, "a map"));
    std::vector<std::optional<std::string>> cells(table.columns.size());
    for (auto it = row.begin(); it != row.end(); ++it) {
      auto cell = read_cell(it.value());
      if (!cell) return std::move(cell).take_error();
      auto [pos, added] = index.try_emplace(it.key(), table.columns.size());
      if (added) table.columns.push_back(it.key());
      if (pos->second >= cells.size()) cells.resize(pos->second + 1);
      cells[pos->second] = std::move(cell).value();
    }
    table.rows.push_back(std::move(cells));
  }
  // Rows read before a later key appeared are shorter; this pads them with unset cells.
  for (auto& row : table.rows) row.resize(table.columns.size());
  return table;
}

}  // namespace tarvik::batch
