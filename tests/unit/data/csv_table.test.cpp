/*
 * Checks that `read_csv` turns text into column names and rows, or refuses it with a message that
 * names the line where one is to blame. The cases cover separators, quoting, line breaks, blank
 * lines and text encoding. A last test looks at `detect_separator` alone, which chooses the
 * separator from the header line.
 */
#include "data/csv_table.h"

#include <gtest/gtest.h>

namespace tarvik::data {
namespace {

using Rows = std::vector<std::vector<std::optional<std::string>>>;

// Holds either the expected table or the expected error; `read` and `refused` below build the two
// forms, so that a case does not spell out the unused half.
struct CsvCase {
  const char* name;
  std::string text;
  std::vector<std::string> columns;
  Rows rows;
  const char* error;  // nullptr: read
};

class CsvReading : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, ColumnsAndRowsOrTheLine) {
  const auto& c = GetParam();
  auto table = read_csv(c.text);
  // A refused text has no table to look at, so the test ends after comparing the message.
  if (c.error) {
    ASSERT_FALSE(table.ok());
    EXPECT_EQ(table.error(), c.error);
    return;
  }
  ASSERT_TRUE(table.ok()) << table.error();
  EXPECT_EQ(table->columns(), c.columns);
  EXPECT_EQ(table->rows(), c.rows);
}

CsvCase read(const char* name, std::string text, std::vector<std::string> columns, Rows rows) {
  return {name, std::move(text), std::move(columns), std::move(rows), nullptr};
}
CsvCase refused(const char* name, std::string text, const char* error) { return {name, std::move(text), {}, {}, error}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReading,
    ::testing::Values(
        read("comma", "Name,Price\nTea,2.50\nCoffee,3.10\n", {"Name", "Price"}, {{"Tea", "2.50"}, {"Coffee", "3.10"}}),
        read("semicolon_with_decimal_commas", "Name;Price\nTea;2,50\n", {"Name", "Price"}, {{"Tea", "2,50"}}),
        read("tab", "Name\tPrice\nTea\t2.50\n", {"Name", "Price"}, {{"Tea", "2.50"}}),
        read("crlf_and_no_final_break", "Name,Price\r\nTea,2.50\r\nCoffee,3.10", {"Name", "Price"},
             {{"Tea", "2.50"}, {"Coffee", "3.10"}}),
        read("quoted_separator_quote_and_line_break", "Name,Note\n\"Tea, green\",\"say \"\"hi\"\"\nthen go\"\n",
             {"Name", "Note"}, {{"Tea, green", "say \"hi\"\nthen go"}}),
        read("bom_is_not_part_of_the_first_name", "\xEF\xBB\xBFName,Price\nTea,1\n", {"Name", "Price"}, {{"Tea", "1"}}),
        read("utf8_values", "Ürün;Fiyat\nÇay;₺12\n", {"Ürün", "Fiyat"}, {{"Çay", "₺12"}}),
        read("spaces_are_kept", "Name, Price\n Tea , 2\n", {"Name", " Price"}, {{" Tea ", " 2"}}),
        read("empty_fields", "A,B,C\n,,\n", {"A", "B", "C"}, {{"", "", ""}}),
        read("blank_lines_skipped", "A,B\n\n1,2\n\r\n3,4\n\n", {"A", "B"}, {{"1", "2"}, {"3", "4"}}),
        read("header_only", "A,B\n", {"A", "B"}, {}),
        read("one_column", "Code\nX1\nX2\n", {"Code"}, {{"X1"}, {"X2"}}),
        read("quoted_separator_in_the_header_does_not_count", "\"a;b\",c\n1,2\n", {"a;b", "c"}, {{"1", "2"}}),
        refused("ragged_row_names_its_line", "A,B\n1,2\n3\n", "Line 3 has 1 field; the header has 2."),
        refused("too_many_fields", "A,B\n1,2,3\n", "Line 2 has 3 fields; the header has 2."),
        refused("line_count_after_a_quoted_break_and_a_blank_line", "A,B\n\"x\ny\",2\n\n1,2,3\n",
                "Line 5 has 3 fields; the header has 2."),
        refused("ragged_multi_line_row_names_its_first_line", "A,B\n\"x\ny\"\n", "Line 2 has 1 field; the header has 2."),
        refused("unclosed_quote", "A,B\n1,\"open\n2,3\n", "Line 2: a quoted value is never closed."),
        refused("stray_quote_in_a_plain_value", "Item,Size\nTV,55\" screen\n",
                "Line 2: a quote out of place (a value holding quotes must be quoted as a whole, its quotes doubled)."),
        refused("text_after_a_closing_quote", "A,B\n\"x\"y,2\n",
                "Line 2: a quote out of place (a value holding quotes must be quoted as a whole, its quotes doubled)."),
        refused("not_utf8", "A,B\n1,2\ncaf\xE9,3\n", "Line 3 is not UTF-8 text."),
        refused("utf16_file", std::string("\xFF\xFE" "A\0,\0B\0", 8), "Line 1 is not UTF-8 text."),
        refused("empty_file", "", "The CSV data has no header row."),
        refused("duplicate_column", "Name,Price, Name\n", "Column \"Name\" appears twice in the header.")),
    [](const auto& info) { return std::string(info.param.name); });

// In the first text the data row has four semicolons and the header none, yet the comma wins,
// since the rows are not counted. In the second, two semicolons beat one comma. A header without
// separators also gives the comma, which suits a file of one column.
TEST(CsvSeparator, TheHeaderLineDecides) {
  EXPECT_EQ(detect_separator("a,b,c\n1;2;3;4;5\n"), ',');
  EXPECT_EQ(detect_separator("a;b,c;d\n"), ';');
  EXPECT_EQ(detect_separator("a\tb\tc,d\n"), '\t');
  EXPECT_EQ(detect_separator("single\n"), ',');
  EXPECT_EQ(detect_separator("a;b\tc,d\n"), ',') << "a tie goes to the comma";
  // The two semicolons inside quotes are ignored, leaving one comma. Counting them would cut the
  // quoted name apart.
  EXPECT_EQ(detect_separator("\"x;y;z\",b\n"), ',') << "quoted separators do not count";
}

}  // namespace
}  // namespace tarvik::data
