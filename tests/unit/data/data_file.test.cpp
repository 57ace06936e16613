/*
 * Checks `read_data_file`, which takes a file's name and bytes and answers its kind, its encoding
 * and a table. The same small table is given in several encodings and must come out as the same
 * UTF-8 text. The other tests check the messages for content or options that cannot be used.
 */
#include "data/data_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarvik::data {
namespace {

using ::testing::HasSubstr;

std::vector<std::vector<std::string>> rows_of(const DataTable& table) {
  std::vector<std::vector<std::string>> out;
  for (const auto& row : table.rows()) {
    std::vector<std::string> cells;
    for (const auto& cell : row) cells.push_back(cell.value_or("<none>"));
    out.push_back(cells);
  }
  return out;
}

struct EncodingCase {
  const char* name;
  std::string bytes;
  // The name reported to the caller. It does not tell whether UTF-8 came with a byte order mark,
  // nor which byte order UTF-16 had.
  const char* encoding;
  std::vector<std::vector<std::string>> rows;
};

class Encodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, CsvReadAsItWasWritten) {
  const auto& c = GetParam();
  auto file = read_data_file("items.csv", c.bytes);
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file->kind, "csv");
  EXPECT_EQ(file->encoding, c.encoding);
  // The header is the same in all cases although the separators differ, so a mark left in front of
  // the first name would show up here.
  EXPECT_EQ(file->table.columns(), (std::vector<std::string>{"Name", "Price"}));
  EXPECT_EQ(rows_of(file->table), c.rows);
}

// Builds UTF-16 bytes with a byte order mark in front. The euro sign, U+20AC, becomes AC 20 in
// little-endian order and 20 AC in big-endian.
std::string utf16(std::u16string_view text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  // Goes by 16-bit units and not by characters, so the emoji is written as its two surrogates,
  // D83D and DE00, each with its own bytes in order.
  for (char16_t u : text) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += little ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

// The Windows-1252 bytes are not valid UTF-8, as E9 is followed by a plain semicolon. Its bytes
// 80, 85, 93 and 94 stand for the euro sign, the ellipsis and the curly quotes; in Latin-1 they
// would be control characters, so the case tells the two encodings apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, Encodings,
    ::testing::Values(
        EncodingCase{"utf8", "Name;Price\nCafé;€ 5\n", "UTF-8", {{"Café", "€ 5"}}},
        EncodingCase{"utf8_bom", "\xEF\xBB\xBFName;Price\nCafé;€ 5\n", "UTF-8", {{"Café", "€ 5"}}},
        EncodingCase{"windows1252", "Name;Price\r\nCaf\xE9;\x80 5\r\n\x93Zo\xEB\x94;\x85\r\n", "Windows-1252",
                     {{"Café", "€ 5"}, {"\xE2\x80\x9CZo\xC3\xAB\xE2\x80\x9D", "…"}}},
        EncodingCase{"utf16le", utf16(u"Name\tPrice\r\nCafé\t€ 5\r\n😀\t1\r\n", true), "UTF-16",
                     {{"Café", "€ 5"}, {"😀", "1"}}},
        EncodingCase{"utf16be", utf16(u"Name,Price\nCafé,€ 5\n", false), "UTF-16", {{"Café", "€ 5"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFile, FilesThatAreNeitherSaySoNamingTheFile) {
  std::string png = "\x89PNG\r\n\x1a\n" + std::string(40, '\0');
  EXPECT_EQ(read_data_file("logo.png", png).error(),
            "\"logo.png\" is neither a CSV file nor an .xlsx or .ods spreadsheet: it holds bytes that are not text.");
  EXPECT_THAT(read_data_file("old.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(100, '\0')).error(),
              HasSubstr("\"old.xls\" is neither a CSV file nor an .xlsx or .ods spreadsheet: it looks like an .xls file"));
  // The third argument asks for a sheet. For a CSV file this is an error, so that the choice is
  // not silently ignored.
  EXPECT_EQ(read_data_file("a.csv", "A\n1\n", "Sheet1").error(), "a.csv: a CSV file has no sheets to choose from.");
}

#ifdef _WIN32
// Built on Windows alone. The content is a short header with filler, not a real workbook, so the
// answer has to be the edition's message and not a parsing error.
TEST(DataFile, TheWindowsEditionSaysItReadsNoSpreadsheets) {
  EXPECT_EQ(read_data_file("stock.xlsx", std::string("PK\x03\x04", 4) + "rest").error(),
            "\"stock.xlsx\" cannot be read as a spreadsheet: the Windows edition does not read .xlsx and .ods files "
            "yet; save the sheet as CSV.");
}
#endif

}  // namespace
}  // namespace tarvik::data
