#pragma once

// Reading the first row as the header and the rows below it from an .xlsx or
// .ods spreadsheet: every cell as the sheet shows it (numbers and dates in the
// cell's number format, formulas by their stored results), rows that hold
// nothing left out. A zip archive read with zlib, its XML with expat.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_table.h"
#include "util/result.h"

namespace tarvik::data {

enum class SheetKind { xlsx, ods };

struct Spreadsheet {
  SheetKind kind = SheetKind::xlsx;
  std::vector<std::string> sheets;  // every sheet's name, in the workbook's order
  std::string sheet;                // the one read
  DataTable table;
};

// True when the bytes are a zip archive (the container of both formats).
bool looks_like_zip(std::string_view bytes);

// The named sheet, or the first one. Fails with the reason: not a spreadsheet,
// no such sheet (naming the ones there are), a damaged file, a header naming a
// column twice.
Result<Spreadsheet> read_spreadsheet(std::string_view bytes, const std::optional<std::string>& sheet = std::nullopt);

}  // namespace tarvik::data
