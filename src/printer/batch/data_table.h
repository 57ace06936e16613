#pragma once

// The rows of a run: named columns and, per row, a value or nothing for each.
// Rows from a CSV file have every value; rows from JSON objects may leave keys out.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "json/read.h"
#include "util/result.h"

namespace tarvik::batch {

struct DataTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::optional<std::string>>> rows;  // each as long as `columns`

  // Index of the column whose name, without surrounding spaces, is `name`.
  std::optional<std::size_t> column(std::string_view name) const;
};

// An array of objects, one per row; the columns are the keys in order of first
// appearance. Values are strings, numbers (written as in the JSON text) or null
// (an empty value).
Result<DataTable> read_rows(const json::Json& value);

}  // namespace tarvik::batch
