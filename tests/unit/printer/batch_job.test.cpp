/*
 * Checks that printing a table of rows with one label sends the same bytes as printing the
 * filled-in labels one after another, and that a faulty run sends nothing. A BatchJob goes through
 * print_batch onto a FakePlatform that records what it receives, or through CheckedRun::check and
 * then append_row or compile where no printer is needed. Expected bytes mostly come from
 * testing::tspl_job, applied to a label whose values were put in by hand. The last tests enter
 * through commands::dispatch with JSON arguments, which adds the reading of those arguments to the
 * path.
 */
#include "printer/batch_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "support/tspl_job.h"
#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using data::Cells;
using data::DataTable;
using data::PromptValues;
using data::SerialNumbering;

using json::Json;
using testing::FakePlatform;

// A shelf label using every kind of placeholder, a line that has none, and a
// text with escaped braces.
const char* const shelf_label = R"({
  "size": {"name": "58 x 40", "width": 58, "height": 40},
  "elements": [
    {"type": "text", "id": "t1", "x": 2, "y": 2, "content": "{{ Product }}", "fontSize": "3"},
    {"type": "text", "id": "t2", "x": 2, "y": 8, "content": "{{{{sale}}}} {{Price}} EUR"},
    {"type": "barcode", "id": "b1", "x": 2, "y": 14, "content": "{{SKU}}", "barcodeType": "CODE128", "height": 10},
    {"type": "qrcode", "id": "q1", "x": 40, "y": 14, "content": "https://shop.example/{{SKU}}?n={{#}}", "size": 18},
    {"type": "line", "id": "l1", "x": 2, "y": 30, "width": 50},
    {"type": "text", "id": "t3", "x": 2, "y": 32, "content": "No. {{#}}"}
  ]
})";

// The result is dereferenced without a check, so the text passed in has to be a readable label
// document.
label::LabelDocument document_of(const std::string& text) { return *label::read_label_document(Json::parse(text)); }

// A cell of std::nullopt has no value at all, which is not the same as an empty string: a
// placeholder that meets it stops the run.
DataTable table(std::vector<std::string> columns, std::vector<std::vector<std::optional<std::string>>> rows) {
  return DataTable{std::move(columns), std::move(rows)};
}

// The label as print_document would get it for one row, written out by hand.
std::string single_job(const std::string& product, const std::string& price, const std::string& sku,
                       const std::string& serial, std::optional<label::PrintOptions> options) {
  // The indexes below follow the order of the elements in shelf_label, where number 4 is the line
  // and has no content. Moving an element there means changing them here; otherwise std::get
  // throws on the wrong type or a value lands in the wrong text.
  auto doc = document_of(shelf_label);
  std::get<label::TextElement>(doc.elements[0]).content = product;
  // The doubled braces around "sale" in the label stand for plain ones, so the printed text keeps
  // one pair on each side.
  std::get<label::TextElement>(doc.elements[1]).content = "{{sale}} " + price + " EUR";
  std::get<label::BarcodeElement>(doc.elements[2]).content = sku;
  std::get<label::QrCodeElement>(doc.elements[3]).content = "https://shop.example/" + sku + "?n=" + serial;
  std::get<label::TextElement>(doc.elements[5]).content = "No. " + serial;
  return testing::tspl_job(doc, options);
}

// Three rows that differ in their quantity: "3", empty and "0". The Qty column has no effect until
// a test names it in quantity_column.
BatchJob shelf_job() {
  BatchJob job;
  job.document = document_of(shelf_label);
  job.options = label::PrintOptions{2, 8, 3, std::string("gap"), true};
  job.data = table({"Product", "Price", "SKU", "Qty"}, {{"Green tea", "2.50", "4006381333931", "3"},
                                                       {"Coffee \"Dark\"", "7.10", "4006381333948", ""},
                                                       {"Cocoa", "4.00", "4006381333955", "0"}});
  // Start 98, step 1 and at least 4 digits give 0098, 0099 and 0100, so the padding is also tested
  // where the number gains a digit.
  job.serial = {98, 1, 4};
  return job;
}

// The same job goes to a spooler, a TCP and a serial target, and each must receive identical
// bytes. No quantity column is set, so the three rows print with the options of the job unchanged.
TEST(BatchRun, EqualsTheSingleJobsOneAfterAnotherOnEveryTransport) {
  BatchJob job = shelf_job();
  const auto& options = job.options;
  std::string expected = single_job("Green tea", "2.50", "4006381333931", "0098", options) +
                         single_job("Coffee \"Dark\"", "7.10", "4006381333948", "0099", options) +
                         single_job("Cocoa", "4.00", "4006381333955", "0100", options);
  // Looks into the expected text itself, because a quote left unescaped on both sides would still
  // compare equal. The position follows from 2 mm at 8 dots per mm, which is 16.
  ASSERT_NE(expected.find("TEXT 16,16,\"3\",0,1,1,\"Coffee \\[\"]Dark\\[\"]\""), std::string::npos)
      << "a quote from the data is escaped like a typed one";

  FakePlatform fake;
  // Assigning through the map creates the queue, empty, under the name the target uses.
  fake.spooler.queues["Shelf"] = {};
  ASSERT_TRUE(print_batch(job, printer::SpoolerTarget{"Shelf"}, fake.platform).ok());
  EXPECT_EQ(fake.spooler.queues["Shelf"].received, expected);
  // The three labels travel as one spooler document, not as one for each row.
  EXPECT_EQ(std::count(fake.spooler.calls.begin(), fake.spooler.calls.end(), "start_document"), 1);

  ASSERT_TRUE(print_batch(job, printer::TcpTarget{"10.0.0.5", 9100}, fake.platform).ok());
  // The whole run likewise shares a single connection.
  EXPECT_EQ(fake.network.connect_calls.size(), 1u);
  EXPECT_EQ(fake.network.last->sent, expected);
  EXPECT_TRUE(fake.network.last->closed);

  ASSERT_TRUE(print_batch(job, printer::SerialTarget{"/dev/ttyUSB0", 9600}, fake.platform).ok());
  // The writes are joined first, since only the bytes and their order matter here, not where one
  // write ends.
  std::string serial_bytes;
  for (const auto& w : fake.serial.writes()) serial_bytes += w;
  EXPECT_EQ(serial_bytes, expected);
  EXPECT_EQ(fake.serial.opened.size(), 1u);
}

// The cells "3", "" and "0" become 3, 1 and 1 copies: an empty or zero quantity still prints one
// label.
TEST(BatchRun, QuantitiesSetTheCopiesOfEachRow) {
  BatchJob job = shelf_job();
  // The spaces are deliberate: the column is called "Qty" and must be found all the same.
  job.quantity_column = " Qty ";
  auto with_copies = [&](std::uint32_t copies) {
    // Works on a copy, so the options in the job keep their own number of copies.
    auto options = job.options;
    options->copies = copies;
    return options;
  };
  std::string expected = single_job("Green tea", "2.50", "4006381333931", "0098", with_copies(3)) +
                         single_job("Coffee \"Dark\"", "7.10", "4006381333948", "0099", with_copies(1)) +
                         single_job("Cocoa", "4.00", "4006381333955", "0100", with_copies(1));
  FakePlatform fake;
  ASSERT_TRUE(print_batch(job, printer::TcpTarget{"10.0.0.5", 9100}, fake.platform).ok());
  EXPECT_EQ(fake.network.last->sent, expected);
  // Makes sure the expected text really asks for 3 copies; otherwise the comparison above could
  // pass with the quantity ignored on both sides.
  EXPECT_NE(expected.find("PRINT 1,3\r\n"), std::string::npos);
}

// A value in any script is drawn by the host, exactly as the same typed text.
TEST(BatchRun, AValueInAnyScriptIsDrawnAsTypedTextIs) {
  BatchJob job = shelf_job();
  // Replaces the three rows by one and keeps the column names, because the label still asks for
  // Product, Price and SKU.
  job.data = table({"Product", "Price", "SKU", "Qty"}, {{"Зелёный чай 東", "2.50", "4006381333931", ""}});
  FakePlatform fake;
  ASSERT_TRUE(print_batch(job, printer::TcpTarget{"10.0.0.5", 9100}, fake.platform).ok());
  const std::string expected = single_job("Зелёный чай 東", "2.50", "4006381333931", "0098", job.options);
  // Confirms that this value is sent as a bitmap at 2 mm, or 16 dots, from each edge. Without this
  // check the test would also pass if both sides sent it as text.
  EXPECT_NE(expected.find("BITMAP 16,16,"), std::string::npos);
  EXPECT_EQ(fake.network.last->sent, expected);
}

// Single braces, a closing pair alone and an opening pair that is never closed are no
// placeholders, so they print as typed.
TEST(BatchRun, ADocumentWithoutPlaceholdersPrintsAsToday) {
  const char* plain = R"({"size":{"name":"","width":50,"height":30},"elements":[
      {"type":"text","id":"a","x":1,"y":1,"content":"{a} }} {{ open"},
      {"type":"barcode","id":"b","x":1,"y":9,"content":"12345","barcodeType":"EAN8","height":8}]})";
  BatchJob job;
  job.document = document_of(plain);
  // A run without rows is refused, so a row with no cells is needed to get one label.
  job.data.add_row(Cells{});
  FakePlatform fake;
  ASSERT_TRUE(print_batch(job, printer::TcpTarget{"10.0.0.5", 9100}, fake.platform).ok());
  EXPECT_EQ(fake.network.last->sent, testing::tspl_job(document_of(plain), std::nullopt));
}

// The cell tries to close the quoted content with a quote and then to start new command lines with
// CR LF.
TEST(BatchRun, ValuesNeverBecomeCommands) {
  BatchJob job;
  job.document = document_of(R"({"size":{"name":"","width":50,"height":30},"elements":[
      {"type":"barcode","id":"b","x":0,"y":0,"content":"{{Code}}","barcodeType":"128","height":8}]})");
  job.data = table({"Code"}, {{"1\"\r\nPRINT 999\r\nCLS"}});
  // Checking and compiling directly gives the bytes of one row without any printer target.
  auto run = CheckedRun::check(job, layout::bundled_text_drawer());
  ASSERT_TRUE(run.ok()) << run.error();
  std::string out;
  // Rows are counted from 0 here, while the error texts count from 1.
  run->append_row(out, 0);
  // The quote comes out as \["] and the line ends are dropped, so "PRINT 999CLS" remains harmless
  // text between the quotes of the barcode.
  EXPECT_THAT(out, ::testing::HasSubstr("BARCODE 0,0,\"128\",64,1,0,2,4,\"1\\[\"]PRINT 999CLS\"\r\n"));
  // The words may appear in the content; what must not happen is that they begin a line, where the
  // printer would read them as a command.
  EXPECT_EQ(out.find("\r\nPRINT 999"), std::string::npos);
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> columns;
  std::vector<std::vector<std::optional<std::string>>> rows;
  std::optional<std::string> quantity_column;
  SerialNumbering serial;
  // The complete message, compared as a whole, so the order and wording of its sentences count.
  const char* error;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// The document is the same shelf label each time; only the table, the quantity column and the
// serial numbers vary.
TEST_P(Refusals, NothingIsSentAndOneTextSaysWhy) {
  const auto& c = GetParam();
  BatchJob job;
  job.document = document_of(shelf_label);
  job.data = table(c.columns, c.rows);
  job.quantity_column = c.quantity_column;
  job.serial = c.serial;
  FakePlatform fake;
  // The queue exists, so a failure can only come from checking the job and not from a missing
  // printer.
  fake.spooler.queues["Shelf"] = {};

  auto status = print_batch(job, printer::SpoolerTarget{"Shelf"}, fake.platform);

  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), c.error);
  EXPECT_TRUE(fake.spooler.calls.empty()) << "the printer is not even opened";
}

// Fills Product, Price and SKU with harmless values in that order, so that only the quantity in
// the fourth column can be at fault.
std::vector<std::vector<std::optional<std::string>>> rows_with_quantities(std::vector<std::string> quantities) {
  std::vector<std::vector<std::optional<std::string>>> rows;
  for (auto& q : quantities) rows.push_back({"P", "1", "2", q});
  return rows;
}

// Column names are case sensitive: "product" does not provide {{Product}}. Of ten quantities, six
// fail (rows 2, 4, 5, 7, 8 and 9); the first five are named and the sixth becomes "1 more row",
// while the empty one and "0" pass. A serial starting at INT64_MAX fits the first row but not the
// second. When several things are wrong, missing columns are reported before faulty rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"no_rows", {"Product", "Price", "SKU"}, {}, std::nullopt, {}, "There are no rows to print."},
        RefusalCase{"every_unknown_placeholder_named_once",
                    {"product", "SKU"},
                    {{"a", "b"}},
                    std::nullopt,
                    {},
                    "Nothing was printed. No column provides {{Product}}, {{Price}}."},
        RefusalCase{"unknown_quantity_column",
                    {"Product", "Price", "SKU"},
                    {{"a", "b", "c"}},
                    std::string("Qty"),
                    {},
                    "Nothing was printed. No column \"Qty\" holds the quantities."},
        RefusalCase{"first_failing_rows_named_the_rest_counted",
                    {"Product", "Price", "SKU", "Qty"},
                    rows_with_quantities({"1", "x", "2", "-1", "3.5", "", "a", "b", "c", "0"}),
                    std::string("Qty"),
                    {},
                    "Nothing was printed. Row 2: the quantity \"x\" is not a whole number. "
                    "Row 4: the quantity \"-1\" is not a whole number. Row 5: the quantity \"3.5\" is not a whole "
                    "number. Row 7: the quantity \"a\" is not a whole number. Row 8: the quantity \"b\" is not a "
                    "whole number. 1 more row cannot print."},
        RefusalCase{"a_row_without_a_value",
                    {"Product", "Price", "SKU"},
                    {{"a", "1", "2"}, {"b", std::nullopt, "3"}},
                    std::nullopt,
                    {},
                    "Nothing was printed. Row 2: no value for {{Price}}."},
        RefusalCase{"serial_out_of_range",
                    {"Product", "Price", "SKU"},
                    {{"a", "1", "2"}, {"b", "1", "3"}},
                    std::nullopt,
                    {INT64_MAX, 1, 0},
                    "Nothing was printed. The serial numbers run out of range."},
        RefusalCase{"everything_at_once",
                    {"Product", "Qty"},
                    {{"a", "1"}, {"b", "many"}},
                    std::string("Qty"),
                    {},
                    "Nothing was printed. No column provides {{Price}}, {{SKU}}. Row 2: the quantity \"many\" is "
                    "not a whole number."}),
    [](const auto& info) { return std::string(info.param.name); });

// A pallet label whose SSCC comes from the data, beside a fixed EAN-13.
TEST(BatchRun, WrongGs1ContentStopsTheRunNamingTheRowAndTheFault) {
  struct Case {
    const char* name;
    // Has no placeholder and is therefore the same on each row, which is why its fault is told
    // once and without a row number.
    const char* fixed_ean;
    std::vector<std::vector<std::optional<std::string>>> rows;
    const char* error;  // nullptr: printed
  };
  // For the SSCC 10614141123456789 the digits weighted 3 and 1 in turn add up to 120 + 23 = 143,
  // so the check digit is 7 and an 8 is refused. The third row has only 17 digits and fails on its
  // length. For the EAN 400638133393 the weights 1 and 3 give 20 + 69 = 89, so the last digit must
  // be 1.
  const Case cases[] = {
      {"every_row_right", "4006381333931", {{"106141411234567897"}, {"006141411234567890"}}, nullptr},
      {"second_row_wrong",
       "4006381333931",
       {{"106141411234567897"}, {"106141411234567898"}, {"10614141123456789"}},
       "Nothing was printed. Row 2: (00) check digit should be 7, not 8. Row 3: (00) needs 18 digits, not 17."},
      {"fixed_content_wrong_once_for_the_run",
       "4006381333932",
       {{"106141411234567897"}},
       "Nothing was printed. EAN-13 check digit should be 1, not 2: 4006381333931."},
  };
  for (const auto& c : cases) {
    BatchJob job;
    // The raw string is split in two so that the EAN of the case can be set between its quotes;
    // {{SSCC}} is left for the run to fill in.
    job.document = document_of(std::string(R"({"size": {"name": "", "width": 100, "height": 150}, "elements": [
      {"type": "barcode", "id": "s", "x": 5, "y": 5, "content": "(00){{SSCC}}", "barcodeType": "GS1-128", "height": 30},
      {"type": "barcode", "id": "e", "x": 5, "y": 60, "content": ")") + c.fixed_ean + R"(", "barcodeType": "EAN13", "height": 20}]})");
    job.data = table({"SSCC"}, c.rows);
    FakePlatform fake;
    fake.spooler.queues["Pallets"] = {};

    auto status = print_batch(job, printer::SpoolerTarget{"Pallets"}, fake.platform);

    // A null error marks the case that has to print.
    if (c.error) {
      ASSERT_FALSE(status.ok()) << c.name;
      EXPECT_EQ(status.error(), c.error) << c.name;
      EXPECT_TRUE(fake.spooler.calls.empty()) << c.name << ": the printer is not even opened";
    } else {
      EXPECT_TRUE(status.ok()) << c.name << ": " << status.error();
    }
  }
}

// The compiled run is handed over in pieces of about 16384 bytes, and the largest piece must stay
// near that size however many rows there are.
TEST(BatchRun, MemoryStaysFlatPiecesNotTheWholeRun) {
  BatchJob job = shelf_job();
  // A copy, not a reference: the loop below adds to the same table, and growing it could move the
  // rows being read.
  const auto three = job.data.rows();
  // Repeats the three rows in turn, which makes 2003 in all.
  for (int i = 0; i < 2000; ++i) job.data.add_row(three[i % 3]);
  auto run = CheckedRun::check(job, layout::bundled_text_drawer());
  ASSERT_TRUE(run.ok()) << run.error();
  std::size_t total = 0, largest = 0, pieces = 0;
  auto status = run->compile(
      [&](std::span<const std::uint8_t> piece) {
        total += piece.size();
        largest = std::max(largest, piece.size());
        ++pieces;
        return ok();
      },
      16384);
  ASSERT_TRUE(status.ok());
  // The size the run states for itself must match what it really delivers.
  EXPECT_EQ(total, run->total_bytes());
  // Guards the limit below, which would say little about a run so short that it fits into one or
  // two pieces.
  EXPECT_GT(pieces, 10u);
  EXPECT_LT(largest, 16384u + 2048u) << "a piece is at most one label past the piece size";
}

// With a piece size of 1 the first label already fills a piece. If the refusal were ignored, the
// rest of the three rows would cause further calls.
TEST(BatchRun, TheFirstRefusedPieceStopsTheRun) {
  BatchJob job = shelf_job();
  auto run = CheckedRun::check(job, layout::bundled_text_drawer());
  ASSERT_TRUE(run.ok());
  int calls = 0;
  auto status = run->compile(
      [&](std::span<const std::uint8_t>) {
        ++calls;
        return Status(fail("Failed to send data: Broken pipe"));
      },
      1);
  ASSERT_FALSE(status.ok());
  // The text of the failed piece comes back unchanged, with nothing put in front of it.
  EXPECT_EQ(status.error(), "Failed to send data: Broken pipe");
  EXPECT_EQ(calls, 1);
}

// ---- the command -------------------------------------------------------------

struct CommandCase {
  const char* name;
  // A whole JSON object, parsed as it stands and passed to the command.
  std::string args;
  const char* error;
};

class PrintBatchCommand : public ::testing::TestWithParam<CommandCase> {};

// Members without the braces around them, so that each case can join them with its own arguments
// into one object.
const std::string tcp_target = R"("target":{"type":"tcp","ip":"10.0.0.5","port":9100})";
const std::string small_doc =
    R"("document":{"size":{"name":"","width":40,"height":30},"elements":[{"type":"text","id":"a","x":0,"y":0,"content":"{{Name}} {{#}}"}]})";

// Bad arguments and a job that cannot print both end in an error before any connection is made.
TEST_P(PrintBatchCommand, ArgumentsAreReadInOrder) {
  const auto& c = GetParam();
  FakePlatform fake;
  auto result = commands::dispatch("print_batch", Json::parse(c.args), fake.platform);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), c.error);
  EXPECT_TRUE(fake.network.connect_calls.empty());
}

// The cases for the serial width and the quantity column pass an empty list of rows and still get
// the message about their own argument. The arguments are therefore read completely before the job
// is checked for having rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintBatchCommand,
    ::testing::Values(
        CommandCase{"missing_rows", "{" + tcp_target + "," + small_doc + "}",
                    "invalid args `rows` for command `print_batch`: command print_batch missing required key rows"},
        CommandCase{"rows_not_objects", "{" + tcp_target + "," + small_doc + R"(,"rows":["a"]})",
                    "invalid args `rows` for command `print_batch`: invalid type: string \"a\", expected a map"},
        CommandCase{"value_not_text", "{" + tcp_target + "," + small_doc + R"(,"rows":[{"Name":[1]}]})",
                    "invalid args `rows` for command `print_batch`: invalid type: sequence, expected a string or a "
                    "number"},
        CommandCase{"serial_width", "{" + tcp_target + "," + small_doc + R"(,"rows":[],"serial":{"width":40}})",
                    "invalid args `serial` for command `print_batch`: invalid value: integer `40`, expected a width "
                    "of at most 32"},
        CommandCase{"quantity_column_not_text",
                    "{" + tcp_target + "," + small_doc + R"(,"rows":[],"quantityColumn":3})",
                    "invalid args `quantityColumn` for command `print_batch`: invalid type: integer `3`, expected a "
                    "string"},
        CommandCase{"unknown_placeholder", "{" + tcp_target + "," + small_doc + R"(,"rows":[{"name":"x"}]})",
                    "Nothing was printed. No column provides {{Name}}."}),
    [](const auto& info) { return std::string(info.param.name); });

// The first row prints 2 copies and the second, whose quantity is null, prints 1; the 5 from the
// options is used by neither. Start 9, step -3 and width 2 give the serials 09 and 06. The second
// object has its keys in another order and a number as its name, so cells must be matched by key
// and 7 becomes the text "7".
TEST(PrintBatchCommandRun, RowsAsObjectsWithSerialAndQuantities) {
  FakePlatform fake;
  auto result = commands::dispatch(
      "print_batch",
      Json::parse("{" + tcp_target + "," + small_doc +
                  R"(,"options":{"copies":5},"rows":[{"Name":"Ann","Qty":"2"},{"Qty":null,"Name":7}],)"
                  R"("serial":{"start":9,"step":-3,"width":2},"quantityColumn":"Qty"})"),
      fake.platform);
  ASSERT_TRUE(result.ok()) << result.error();
  // Success carries no data: the command answers with JSON null.
  EXPECT_TRUE(result->is_null());
  // Each label repeats the full setup, so it appears once before the text of either row.
  const std::string head = "SIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\n";
  EXPECT_EQ(fake.network.last->sent, head + "TEXT 0,0,\"2\",0,1,1,\"Ann 09\"\r\nPRINT 1,2\r\n" + head +
                                         "TEXT 0,0,\"2\",0,1,1,\"7 06\"\r\nPRINT 1,1\r\n");
}

}  // namespace
}  // namespace tarvik::printer
