/*
 * Recognises zip data by its four leading bytes, yet answers each spreadsheet read with the same
 * refusal text.
 */
#include "data/sheet_reader.h"

namespace tarvik::data {

bool looks_like_zip(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

Result<Spreadsheet> read_spreadsheet(std::string_view, const std::optional<std::string>&) {
  return fail("the Windows edition does not read .xlsx and .ods files yet; save the sheet as CSV");
}

}  // namespace tarvik::data
