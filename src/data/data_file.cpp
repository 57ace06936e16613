/*
 * Tells what a data file is from its bytes, never from its name, and turns it into a DataFile. ZIP
 * bytes go to the spreadsheet reader; the rest must pass as text, is decoded and then read as CSV.
 * Errors of either reader come back with the file's name in them, so the user sees which file is
 * meant.
 */
#include "data/data_file.h"

#include <fmt/format.h>

#include "data/csv_table.h"
#include "data/sheet_reader.h"
#include "data/text_encoding.h"

namespace tarvik::data {

namespace {

// `why` is a clause without a full stop, since the sentence around it adds one.
std::string neither(const std::string& name, std::string_view why) {
  return fmt::format("\"{}\" is neither a CSV file nor an .xlsx or .ods spreadsheet: {}.", name, why);
}

// Text has no NUL bytes (UTF-16 aside, which has its byte-order mark) and few
// control characters; pictures, PDFs and old .xls files have both.
bool looks_like_text(std::string_view bytes) {
  std::size_t controls = 0;
  std::size_t n = std::min<std::size_t>(bytes.size(), 65536);
  for (std::size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) return false;
    // The unsigned cast above matters here: where char is signed, bytes from 0x80 up would be
    // negative and count as controls, and accented text would be refused.
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') ++controls;
  }
  // At most one control character in a hundred bytes: of 200 bytes, 2 pass and 3 do not. Empty
  // input passes and is left to read_csv.
  return controls * 100 <= n;
}

}  // namespace

Result<DataFile> read_data_file(const std::string& name, std::string bytes, const std::optional<std::string>& sheet) {
  DataFile file;
  if (looks_like_zip(bytes)) {
    auto book = read_spreadsheet(bytes, sheet);
    if (!book) {
      // Its text names the sheet already.
      if (book.error_kind() == ErrorKind::no_such_sheet || book.error_kind() == ErrorKind::unusable_sheet) {
        return fail(fmt::format("{}: {}", name, book.error()));
      }
      return fail(fmt::format("\"{}\" cannot be read as a spreadsheet: {}.", name, book.error()));
    }
    file.kind = book->kind == SheetKind::xlsx ? "xlsx" : "ods";
    file.sheets = std::move(book->sheets);
    file.sheet = std::move(book->sheet);
    file.table = std::move(book->table);
    return file;
  }
  std::string_view b = bytes;
  bool utf16 = b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF");
  // Tested before looks_like_text, so that the user gets advice on saving the file anew and not
  // just the general refusal.
  if (b.starts_with("\xD0\xCF\x11\xE0")) {
    return fail(neither(name, "it looks like an .xls file of older Excel; save it as .xlsx or CSV"));
  }
  if (!utf16 && !looks_like_text(b)) return fail(neither(name, "it holds bytes that are not text"));
  if (sheet) return fail(fmt::format("{}: a CSV file has no sheets to choose from.", name));
  // `b` views `bytes` and must not be read after this move.
  auto decoded = decode_text(std::move(bytes));
  auto table = read_csv(decoded.text);
  if (!table) return fail(fmt::format("{}: {}", name, table.error()));
  file.kind = "csv";
  file.encoding = std::string(encoding_name(decoded.encoding));
  file.table = std::move(table).value();
  return file;
}

}  // namespace tarvik::data
