#pragma once

// The data of a run from a file's bytes, whatever the file is: an .xlsx or .ods
// spreadsheet, or CSV text in UTF-8, UTF-16 (with its byte-order mark) or
// Windows-1252. A file that is none of these is refused in words naming it.

#include <optional>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "util/result.h"

namespace tarvik::data {

struct DataFile {
  std::string kind;      // "csv", "xlsx" or "ods"
  std::string encoding;  // of a CSV file: "UTF-8", "UTF-16", "Windows-1252"
  std::vector<std::string> sheets;
  std::string sheet;
  DataTable table;
};

// `name` is the file's name as the user knows it, for the messages.
Result<DataFile> read_data_file(const std::string& name, std::string bytes,
                                const std::optional<std::string>& sheet = std::nullopt);

}  // namespace tarvik::data
