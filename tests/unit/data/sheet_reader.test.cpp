/*
 * Checks the path from spreadsheet bytes to the text in a table cell. At the bottom, format_number
 * turns a number and its format code into the text a sheet shows. Above it, read_spreadsheet picks
 * one sheet of an xlsx or ods file and yields a table of such texts, and read_data_file puts the
 * file name into the errors. The upper two levels run on whole files loaded through fixture, and
 * rows_of turns a table into plain strings for comparison.
 */
#include "data/sheet_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/data_file.h"
#include "data/number_format.h"

namespace tarvik::data {
namespace {

using ::testing::HasSubstr;

// Binary mode keeps the archive's bytes unchanged on platforms that translate line ends. A file
// that cannot be opened gives an empty string, not an error, so a caller that wants a clear
// failure has to check for that.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TARVIK_SOURCE_DIR) + "/tests/fixtures/sheets/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FormatCase {
  // For date and time formats this counts days, with the time as a fraction: 0.0625 * 24 hours is
  // 1.5 hours, which "h:mm" shows as "1:30".
  double value;
  // Semicolons split a code into sections for positive, negative and zero values. A negative
  // section gets the number without its sign, so "(#,##0.00)" shows -42.5 as "(42.50)"; with a
  // single section the minus is kept, as in "-3.10".
  const char* code;
  const char* shown;
};

class NumberFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormats, AsTheSheetShowsIt) {
  const auto& c = GetParam();
  EXPECT_EQ(format_number(c.value, c.code), c.shown) << c.code << " " << c.value;
}

// The letters mm mean month or minute depending on their neighbours, and "dd.mm.yyyy hh:mm" uses
// both. Times are cut, not rounded: 46053.99998842592 is one second before midnight and stays
// 23:59 on the same day. A bracketed [h] runs past 24, so 1.5 days show as "36:00".
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormats,
    ::testing::Values(FormatCase{0.5, "General", "0.5"}, FormatCase{0.1 + 0.2, "General", "0.3"},
                      FormatCase{617, "General", "617"}, FormatCase{-3, "General", "-3"},
                      FormatCase{0.5, "0.00", "0.50"}, FormatCase{-3.1, "0.00", "-3.10"},
                      FormatCase{2.675, "0.0", "2.7"}, FormatCase{7, "000", "007"},
                      FormatCase{1234567.891, "#,##0.00", "1,234,567.89"}, FormatCase{999, "#,##0", "999"},
                      FormatCase{0, "#,##0", "0"}, FormatCase{0.25, "0%", "25%"}, FormatCase{0.125, "0.0%", "12.5%"},
                      FormatCase{3.5, "#.##", "3.5"}, FormatCase{12345, "0.00E+00", "1.23E+04"},
                      FormatCase{-42.5, "#,##0.00 \"EUR\";[Red]-#,##0.00 \"EUR\"", "-42.50 EUR"},
                      FormatCase{-42.5, "#,##0.00;(#,##0.00)", "(42.50)"},
                      FormatCase{0, "0.00;-0.00;\"zero\"", "zero"},
                      FormatCase{9.99, "[$€-407] #,##0.00", "€ 9.99"},
                      FormatCase{5, "0\" pcs\"", "5 pcs"},
                      // Dates: day counts from 1899-12-30, the sheet's 29 February 1900 included.
                      FormatCase{46380, "yyyy-mm-dd", "2026-12-24"}, FormatCase{45351, "dd.mm.yyyy", "29.02.2024"},
                      FormatCase{1, "yyyy-mm-dd", "1900-01-01"}, FormatCase{60, "yyyy-mm-dd", "1900-02-29"},
                      FormatCase{61, "yyyy-mm-dd", "1900-03-01"},
                      FormatCase{46053.99998842592, "dd.mm.yyyy hh:mm", "31.01.2026 23:59"},
                      FormatCase{46380, "d mmm yy", "24 Dec 26"}, FormatCase{46380, "dddd, mmmm d", "Thursday, December 24"},
                      FormatCase{46380, "m/d/yyyy", "12/24/2026"}, FormatCase{46380, "yyyy\\-mm", "2026-12"},
                      FormatCase{0.5868055555555556, "h:mm AM/PM", "2:05 PM"},
                      FormatCase{0.3960069444444445, "hh:mm:ss", "09:30:15"},
                      FormatCase{0.0625, "h:mm", "1:30"}, FormatCase{1.5, "[h]:mm", "36:00"},
                      FormatCase{0.0034722222222222, "mm:ss", "05:00"},
                      FormatCase{46380.75, "[$-407]dd.mm.yy hh:mm", "24.12.26 18:00"}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(NumberFormats, BuiltInFormats) {
  EXPECT_EQ(format_number(46380, builtin_number_format(14)), "2026-12-24");
  EXPECT_EQ(format_number(0.5, builtin_number_format(2)), "0.50");
  EXPECT_EQ(format_number(1234.5, builtin_number_format(4)), "1,234.50");
  EXPECT_EQ(format_number(0.1234, builtin_number_format(10)), "12.34%");
  EXPECT_EQ(std::string(builtin_number_format(0)), "General");
  // The third argument switches to the calendar whose day 0 is 1904-01-01.
  EXPECT_EQ(format_number(0, "yyyy-mm-dd", true), "1904-01-01");
}

std::vector<std::vector<std::string>> rows_of(const DataTable& table) {
  std::vector<std::vector<std::string>> out;
  for (const auto& row : table.rows()) {
    std::vector<std::string> cells;
    for (const auto& cell : row) cells.push_back(cell.value_or("<none>"));
    out.push_back(cells);
  }
  return out;
}

// Written by openpyxl (tests/fixtures/sheets/make_sheets.py).
TEST(SheetReader, AnXlsxFileFromARealWriter) {
  std::string bytes = fixture("stock.xlsx");
  ASSERT_FALSE(bytes.empty());
  auto book = read_spreadsheet(bytes);
  ASSERT_TRUE(book.ok()) << book.error();
  EXPECT_EQ(book->kind, SheetKind::xlsx);
  EXPECT_EQ(book->sheets, (std::vector<std::string>{"Stock", "Bins"}));
  // With no sheet name given, the first sheet is read.
  EXPECT_EQ(book->sheet, "Stock");
  EXPECT_EQ(book->table.columns(), (std::vector<std::string>{"Product", "Price", "Best before", "Count", "Share", "Total",
                                                             "Note", "Big", "Time", "Flag"}));
  // The cells hold what the sheet displays, not the stored numbers, and the format belongs to the
  // cell, not the column: "Best before" shows three different date styles. Cell text that looks
  // like a placeholder, "{{Product}}", comes through unchanged.
  EXPECT_EQ(rows_of(book->table),
            (std::vector<std::vector<std::string>>{
                {"Tea", "0.50", "2026-12-24", "1,234", "25%", "617", "Grüner Tee", "1,234,567.89 EUR", "2:05 PM", "TRUE"},
                {"Coffee", "3.10", "2024-02-29", "7", "100%", "21.7", "say \"hi\"", "-42.50 EUR", "09:30:15", "FALSE"},
                {"Cocoa", "12.00", "31.01.2026 23:59", "0", "12.5%", "0", "{{Product}}", "0.00 EUR", "00:00:00",
                 "TRUE"}}));

  // Another sheet by name; its styled but empty trailing rows are left out.
  auto bins = read_spreadsheet(bytes, "Bins");
  ASSERT_TRUE(bins.ok()) << bins.error();
  EXPECT_EQ(rows_of(bins->table), (std::vector<std::vector<std::string>>{{"A-01-01", "Cold"}, {"A-01-02", "Dry"}}));
  // The message lists the sheets in file order, so a change to the fixture's sheets changes this
  // text too.
  EXPECT_EQ(read_spreadsheet(bytes, "Nope").error(), "There is no sheet \"Nope\"; the file has \"Stock\", \"Bins\".");
}

// Written by odfpy, with the thousand empty rows spreadsheet programs leave at the end.
TEST(SheetReader, AnOdsFile) {
  auto book = read_spreadsheet(fixture("labels.ods"));
  ASSERT_TRUE(book.ok()) << book.error();
  EXPECT_EQ(book->kind, SheetKind::ods);
  EXPECT_EQ(book->sheets, (std::vector<std::string>{"Labels", "Other"}));
  EXPECT_EQ(book->table.columns(), (std::vector<std::string>{"Name", "Price", "Date"}));
  EXPECT_EQ(rows_of(book->table), (std::vector<std::vector<std::string>>{{"Tea", "0.50", "2026-12-24"},
                                                                          {"Café", "3.00", "2027-01-01"}}));
  auto other = read_spreadsheet(fixture("labels.ods"), "Other");
  ASSERT_TRUE(other.ok()) << other.error();
  EXPECT_EQ(rows_of(other->table), (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST(DataFile, SpreadsheetsThroughTheDataFile) {
  // A zip archive that is neither format, and a spreadsheet cut in half.
  std::string empty_zip("PK\x05\x06" + std::string(18, '\0'));
  // The bytes begin like a ZIP entry and end with an empty 22-byte directory record (4 + 18), so
  // the content looks like an archive but offers no spreadsheet parts.
  EXPECT_THAT(read_data_file("x.zip", "PK\x03\x04" + empty_zip).error(), HasSubstr("\"x.zip\" cannot be read as a spreadsheet"));
  std::string xlsx = fixture("stock.xlsx");
  // A ZIP archive keeps its directory at the end, so the first half alone has lost it. The reason
  // after the colon is left open here.
  EXPECT_THAT(read_data_file("cut.xlsx", xlsx.substr(0, xlsx.size() / 2)).error(),
              HasSubstr("\"cut.xlsx\" cannot be read as a spreadsheet: "));
  auto sheet = read_data_file("stock.xlsx", xlsx, "Bins");
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  EXPECT_EQ(sheet->kind, "xlsx");
  EXPECT_EQ(sheet->sheet, "Bins");
}

// Messages are built from the outside in: file, then sheet, then reason. An unknown sheet name
// comes straight after the file, as there is no sheet to blame.
TEST(DataFile, AFailureOfOneSheetNamesTheFileAndTheSheet) {
  struct Case {
    // Without a value the first sheet is read, which is "Prices" in this fixture.
    std::optional<std::string> sheet;
    const char* error;
  };
  const std::string xlsx = fixture("unusable.xlsx");
  for (const auto& c : {
           Case{std::nullopt, "unusable.xlsx: Sheet \"Prices\": Column \"Price\" appears twice in the header."},
           Case{"Empty", "unusable.xlsx: Sheet \"Empty\": the sheet is empty"},
           Case{"Nope", "unusable.xlsx: There is no sheet \"Nope\"; the file has \"Prices\", \"Empty\"."},
       }) {
    EXPECT_EQ(read_data_file("unusable.xlsx", xlsx, c.sheet).error(), c.error) << c.sheet.value_or("(first)");
  }
}

}  // namespace
}  // namespace tarvik::data
