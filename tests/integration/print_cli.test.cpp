// `tarvik-print print` on the real back ends: a label file and a CSV file become
// one job on the loopback capture printer, a private CUPS queue and a
// pseudo-terminal, byte for byte the single jobs of `invoke print_document` one
// after another; bad data is refused before anything is sent.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/tspl_job.h"
#include "support/capture_printer.h"
#include "support/private_cupsd.h"
#include "support/process.h"
#include "support/pty_pair.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using testing::CapturePrinter;
using testing::run_process;

// As the designer exports it: name, size, elements with the designer's own
// fields, exportedAt.
const char* const label_file = R"({
  "name": "Bin label",
  "size": {"name": "58 x 40", "width": 58, "height": 40},
  "elements": [
    {"id": "t1", "type": "text", "x": 3, "y": 3, "content": "{{Location}}", "fontSize": "4", "bold": true, "rotation": 0},
    {"id": "t2", "type": "text", "x": 3, "y": 14, "content": "Zone {{ Zone }} · #{{#}}", "fontSize": "2"},
    {"id": "b1", "type": "barcode", "x": 3, "y": 20, "content": "{{Location}}", "barcodeType": "CODE128",
     "height": 12, "showText": true, "width": 50},
    {"id": "x1", "type": "box", "x": 1, "y": 1, "width": 56, "height": 38, "thickness": 1}
  ],
  "exportedAt": "2026-12-15T08:30:00.000Z"
})";

// Covers the awkward parts of a spreadsheet export at once: a UTF-8 byte order mark before the
// first header, semicolons as separators, CRLF line ends, a separator and a line break inside
// quoted cells, and an empty Qty cell. The \xBF escape ends where it does only because L is not a
// hex digit; a first header starting with A to F would be swallowed by it.
const char* const rows_csv =
    "\xEF\xBB\xBFLocation;Zone;Qty\r\n"
    "A-01-01;Cold;2\r\n"
    "\"A-01-02\";\"Dry; top\";\r\n"
    "B-07-11;\"Frozen\nnorth\";1\r\n";

struct Row {
  std::string location, zone, qty;
};
// The same three records as rows_csv, decoded by hand so that the expected jobs do not depend on
// the CSV reader under test. The two tables must be changed together, in the same order.
const Row rows[] = {{"A-01-01", "Cold", "2"}, {"A-01-02", "Dry; top", ""}, {"B-07-11", "Frozen\nnorth", "1"}};

// The label file's document as print_document takes it, with one row filled in by hand.
json row_document(const Row& row, int serial) {
  // Parsing afresh gives each call its own copy, so values written for one row cannot leak into
  // the next.
  json doc = json::parse(label_file);
  // Elements are addressed by position: 0 and 2 hold the location, 1 holds the zone line, and the
  // box at 3 stays as it is. Reordering label_file breaks these indexes.
  doc["elements"][0]["content"] = row.location;
  // The serial is written without padding, which matches a --serial argument that gives no width.
  doc["elements"][1]["content"] = "Zone " + row.zone + " · #" + std::to_string(serial);
  doc["elements"][2]["content"] = row.location;
  // Only size and elements go on; the designer's name and exportedAt are left out of the request.
  return {{"size", doc["size"]}, {"elements", doc["elements"]}};
}

// Gives each test a fresh directory holding label.json and rows.csv, plus two ways to print:
// print() runs the command under test, and single_jobs() builds the bytes it is measured against
// through `invoke print_document`.
class PrintCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer; afterwards
    // pattern holds the real directory name.
    std::string pattern = (fs::temp_directory_path() / "tarvik-print-cli.XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
    write("label.json", label_file);
    write("rows.csv", rows_csv);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    // Binary mode keeps the CRLF and bare LF bytes as given. The temporary stream is closed at the
    // end of this statement, so the file is complete before a child process opens it. Writing an
    // existing name replaces its content.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  static testing::ProcessResult print(std::vector<std::string> args) {
    // args is taken by value, so the program and subcommand can be put in front without changing
    // the caller's list.
    args.insert(args.begin(), {TARVIK_PRINT_EXE, "print"});
    return run_process(args);
  }

  // What `invoke print_document` sends for each row, one connection per row.
  static std::string single_jobs(const json& options, const std::vector<int>& copies) {
    CapturePrinter printer;
    // EXPECT is used throughout this helper because the ASSERT macros return without a value and
    // do not compile in a function that returns a string.
    EXPECT_TRUE(printer.ok());
    json target = {{"type", "tcp"}, {"ip", "127.0.0.1"}, {"port", printer.port()}};
    // Runs over the three entries of rows, so a non-empty copies must hold at least three numbers.
    for (std::size_t i = 0; i < 3; ++i) {
      json o = options;
      // An empty copies leaves the count to options, which is how the CUPS test asks for the same
      // number on each row.
      if (!copies.empty()) o["copies"] = copies[i];
      // The serials come out as 41, 43 and 45, which is what --serial 41,2 must produce in the run
      // being compared.
      json args = {{"target", target}, {"document", row_document(rows[i], 41 + 2 * static_cast<int>(i))},
                   {"options", o}};
      auto r = run_process({TARVIK_PRINT_EXE, "invoke", "print_document", "-"}, args.dump());
      EXPECT_EQ(r.out, "null\n") << r.err;
    }
    // The jobs are joined only after three have arrived; reading sooner could give a shorter
    // expected string.
    EXPECT_TRUE(printer.wait_for_jobs(3, 5s));
    std::string all;
    for (const auto& job : printer.jobs()) all += job;
    return all;
  }

  fs::path dir_;
};

TEST_F(PrintCli, ACsvRunIsOneConnectionOfTheSingleJobs) {
  // The copies 2, 1, 1 mirror the Qty column: 2, an empty cell that counts as one, and 1. The
  // options repeat the flags of the run below, with --cut as autoCut.
  const std::string expected =
      single_jobs({{"density", 12}, {"speed", 3}, {"paperType", "black"}, {"autoCut", true}}, {2, 1, 1});
  // "·" lies outside printable ASCII: the zone line is drawn by the host.
  ASSERT_NE(expected.find("BITMAP 24,112,"), std::string::npos) << expected;

  CapturePrinter printer;
  ASSERT_TRUE(printer.ok()) << printer.error();
  auto r = print({path("label.json"), "--data", path("rows.csv"), "--serial", "41,2", "--quantity-column", "Qty",
                  "--tcp", "127.0.0.1:" + std::to_string(printer.port()), "--density", "12", "--speed", "3",
                  "--paper", "black", "--cut"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
  // The three labels must share one connection, so the single captured job equals the three
  // separate jobs joined together.
  EXPECT_EQ(printer.connections(), 1u);
  EXPECT_EQ(printer.jobs().front(), expected);
}

// Values in any script go the way typed text goes: drawn by the host, as
// print_document draws them.
TEST_F(PrintCli, ANonAsciiValueIsDrawnAsPrintDocumentDrawsIt) {
  // There is no Qty column here and the run passes no --serial, so the expected label uses serial
  // 1 and the default number of copies.
  write("names.csv", "Location;Zone\nŁódź-7;Süd\n");
  CapturePrinter single;
  ASSERT_TRUE(single.ok());
  json target = {{"type", "tcp"}, {"ip", "127.0.0.1"}, {"port", single.port()}};
  json args = {{"target", target}, {"document", row_document({"Łódź-7", "Süd", ""}, 1)}};
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "print_document", "-"}, args.dump());
  ASSERT_EQ(r.out, "null\n") << r.err;
  ASSERT_TRUE(single.wait_for_jobs(1, 5s));
  const std::string expected = single.jobs().front();
  // The first text element at 3 mm, 3 mm lands on dot 24,24, and its accented value makes it a
  // bitmap.
  EXPECT_NE(expected.find("BITMAP 24,24,"), std::string::npos);
  // In its 50 x 12 mm frame: bars of 96 less the line's 22 dots, the line centred.
  const auto barcode = expected.find("BARCODE 24,160,\"128\",74,2,0,");
  ASSERT_NE(barcode, std::string::npos) << expected;
  const std::string content = ",\"Łódź-7\"\r\n";
  // The search starts 30 characters in to get past the 28-character prefix matched above;
  // otherwise the ,\" before 128 would be found first instead of the one that opens the content.
  EXPECT_EQ(expected.substr(expected.find(",\"", barcode + 30), content.size()), content)
      << "a barcode keeps its bytes";

  CapturePrinter printer;
  ASSERT_TRUE(printer.ok());
  auto p = print({path("label.json"), "--data", path("names.csv"), "--tcp", "127.0.0.1:" + std::to_string(printer.port())});
  ASSERT_EQ(p.exit_code, 0) << p.err;
  ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
  // Comparing inside EXPECT_TRUE means a failure reports false without dumping two jobs full of
  // bitmap bytes.
  EXPECT_TRUE(printer.jobs().front() == expected);
}

TEST_F(PrintCli, AThousandRowsArriveInOneConnection) {
  std::string csv = "Location,Zone,Qty\n";
  // The expected bytes are built in this process with tspl_job instead of single_jobs, which would
  // start one child process per label.
  std::string expected;
  json doc = json::parse(label_file);
  for (int i = 0; i < 1000; ++i) {
    std::string location = "R-" + std::to_string(i);
    // The Qty cell is left empty and no quantity column is named below, so --copies 3 decides the
    // count for each row.
    csv += location + ",Z" + std::to_string(i % 7) + ",\n";
    json d = {{"size", doc["size"]}, {"elements", doc["elements"]}};
    d["elements"][0]["content"] = location;
    std::string serial = std::to_string(i + 1);
    // Pads to the width of 4 asked for by --serial 1,1,4: row 0 gives 0001 and row 999 gives 1000.
    // The subtraction is unsigned, so the loop must not go past serial 9999.
    serial.insert(0, 4 - serial.size(), '0');
    d["elements"][1]["content"] = "Zone Z" + std::to_string(i % 7) + " · #" + serial;
    d["elements"][2]["content"] = location;
    auto options = label::read_print_options(json::parse(R"({"copies":3})"));
    expected += testing::tspl_job(*label::read_label_document(d), *options);
  }
  write("many.csv", csv);
  CapturePrinter printer;
  ASSERT_TRUE(printer.ok());
  auto r = print({path("label.json"), "--data", path("many.csv"), "--serial", "1,1,4", "--copies", "3", "--tcp",
                  "127.0.0.1:" + std::to_string(printer.port())});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(printer.wait_for_jobs(1, 10s));
  EXPECT_EQ(printer.connections(), 1u);
  // Checked before the content so that a lost or repeated label shows up as two readable sizes.
  EXPECT_EQ(printer.jobs().front().size(), expected.size());
  EXPECT_TRUE(printer.jobs().front() == expected);
}

TEST_F(PrintCli, BadDataIsRefusedBeforeAnythingIsSent) {
  // The 10 is the length of {{ Zone }} with its inner spaces. The position is found in a second
  // copy of the same text, so it holds for the one being changed.
  write("unknown.json", std::string(label_file).replace(std::string(label_file).find("{{ Zone }}"), 10, "{{Aisle}}"));
  write("ragged.csv", "Location,Zone\nA,1\nB\n");
  write("qty.csv", "Location,Zone,Qty\nA,1,2\nB,2,two\n");
  // Carries two faults of different kinds: a fixed EAN-13 whose check digit should be 1, reported
  // once without a row, and an SSCC that depends on the data, reported with its row.
  write("pallet.json", R"({"size":{"name":"","width":100,"height":150},"elements":[
    {"type":"barcode","id":"s","x":5,"y":5,"content":"(00){{SSCC}}","barcodeType":"GS1-128","height":30},
    {"type":"barcode","id":"e","x":5,"y":60,"content":"4006381333932","barcodeType":"EAN13","height":20}]})");
  // The same label without the bad EAN-13, so the message must hold the row's error alone.
  write("pallet-fixed.json", R"({"size":{"name":"","width":100,"height":150},"elements":[
    {"type":"barcode","id":"s","x":5,"y":5,"content":"(00){{SSCC}}","barcodeType":"GS1-128","height":30}]})");
  // The two values differ only in the last digit. The weighted sum of the first 17 digits is 143,
  // so the check digit is 150 - 143 = 7: the first row is right and the second is wrong.
  write("sscc.csv", "SSCC\n106141411234567897\n106141411234567898\n");
  // error is the whole of standard error, so an extra line fails the case too.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{path("unknown.json"), "--data", path("rows.csv")},
       "tarvik-print print: Nothing was printed. No column provides {{Aisle}}.\n"},
      {{path("label.json"), "--data", path("ragged.csv")},
       "tarvik-print print: " + path("ragged.csv") + ": Line 3 has 1 field; the header has 2.\n"},
      {{path("label.json"), "--data", path("qty.csv"), "--quantity-column", "Qty"},
       "tarvik-print print: Nothing was printed. Row 2: the quantity \"two\" is not a whole number.\n"},
      {{path("label.json")}, "tarvik-print print: Nothing was printed. No column provides {{Location}}, {{Zone}}.\n"},
      {{path("pallet.json"), "--data", path("sscc.csv")},
       "tarvik-print print: Nothing was printed. EAN-13 check digit should be 1, not 2: 4006381333931. Row 2: (00) "
       "check digit should be 7, not 8.\n"},
      {{path("pallet-fixed.json"), "--data", path("sscc.csv")},
       "tarvik-print print: Nothing was printed. Row 2: (00) check digit should be 7, not 8.\n"},
      {{path("missing.json"), "--data", path("rows.csv")},
       "tarvik-print print: Cannot read \"" + path("missing.json") + "\".\n"},
      {{path("rows.csv"), "--data", path("rows.csv")},
       "tarvik-print print: \"" + path("rows.csv") + "\" is not a JSON file.\n"},
  };
  // Each case gets its own printer, so a connection counted below can only come from that case.
  // The loop variable is not const because the printer's address is appended to args.
  for (auto& c : cases) {
    CapturePrinter printer;
    ASSERT_TRUE(printer.ok());
    c.args.push_back("--tcp");
    c.args.push_back("127.0.0.1:" + std::to_string(printer.port()));
    auto r = print(c.args);
    EXPECT_EQ(r.exit_code, 1) << c.error;
    EXPECT_EQ(r.err, c.error);
    // Gives a connection made just before the program ended time to be counted; without the pause,
    // a zero could merely be early.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(printer.connections(), 0u) << "nothing reaches the printer: " << c.error;
  }
}

// A printer this version writes no job for is refused before anything is
// sent; TSPL at 203 dpi named outright prints what leaving them out prints.
TEST_F(PrintCli, TheLanguageAndResolutionOfThePrinter) {
  // One printer collects the three runs in order: job 0 is ZPL, job 1 uses the defaults and job 2
  // names TSPL at 203 dpi.
  CapturePrinter printer;
  ASSERT_TRUE(printer.ok());
  std::string tcp = "127.0.0.1:" + std::to_string(printer.port());
  std::string plain = write("plain.json", R"({"size":{"name":"a","width":30,"height":20},"elements":[)"
                                          R"({"type":"text","id":"t","x":2,"y":2,"content":"Plain","fontSize":"2"}]})");
  auto zpl = print({plain, "--tcp", tcp, "--language", "zpl", "--dpi", "300", "--quiet"});
  ASSERT_EQ(zpl.exit_code, 0) << zpl.err;
  ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
  const std::string zpl_job = printer.jobs().front();
  EXPECT_TRUE(zpl_job.starts_with("^XA")) << zpl_job.substr(0, 40);
  EXPECT_NE(zpl_job.find("^XZ"), std::string::npos);

  auto before = print({plain, "--tcp", tcp, "--quiet"});
  ASSERT_EQ(before.exit_code, 0) << before.err;
  ASSERT_EQ(print({plain, "--tcp", tcp, "--language", "tspl", "--dpi", "203", "--quiet"}).exit_code, 0);
  // The count includes the ZPL job from above, hence 3 for two new runs.
  ASSERT_TRUE(printer.wait_for_jobs(3, 5s));
  auto jobs = printer.jobs();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[1], jobs[2]);
}

// Mistakes in the command line exit with 2, in contrast to the 1 given for bad data. Most cases
// name a printer so that the complaint about a missing one does not hide the mistake being tested.
TEST_F(PrintCli, WrongCommandLinesExitTwoAndHelpListsEverything) {
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  } cases[] = {
      {{path("label.json")}, "give one printer: --printer QUEUE, --tcp HOST:PORT or --serial-port PATH[,BAUD]"},
      {{path("label.json"), "--printer", "A", "--tcp", "127.0.0.1:9100"},
       "give one printer: --printer QUEUE, --tcp HOST:PORT or --serial-port PATH[,BAUD]"},
      {{"--tcp", "127.0.0.1:9100"}, "which label file? Give LABEL.json"},
      {{path("label.json"), "--tcp", "printer.local"}, "--tcp takes HOST:PORT, not \"printer.local\""},
      {{path("label.json"), "--tcp", "::1:9100"}, "--tcp takes HOST:PORT, not \"::1:9100\""},
      {{path("label.json"), "--tcp", "999.1.1.1:9100"}, "999.1.1.1 is not an IP address or a host name"},
      {{path("label.json"), "--printer", "A", "--density", "16"}, "--density takes a whole number from 1 to 15, not \"16\""},
      {{path("label.json"), "--printer", "A", "--copies", "0"}, "--copies takes a whole number from 1 to 4294967295, not \"0\""},
      {{path("label.json"), "--printer", "A", "--paper", "cont"}, "--paper takes gap, continuous or black, not \"cont\""},
      {{path("label.json"), "--printer", "A", "--serial", "x"}, "the serial start \"x\" is not a whole number"},
      {{path("label.json"), "--printer", "A", "--serial-port", "/dev/ttyS0,fast"}, "--serial-port takes PATH[,BAUD], not \"/dev/ttyS0,fast\""},
      {{path("label.json"), "--printer", "A", "--colour", "red"}, "unknown option \"--colour\""},
      {{path("label.json"), "--printer"}, "--printer needs a value"},
      {{path("label.json"), "--printer", "A", "--language", "epl"}, "--language takes tspl or zpl, not \"epl\""},
      {{path("label.json"), "--printer", "A", "--dpi", "200"}, "--dpi takes 203, 300 or 600, not \"200\""},
  };
  for (const auto& c : cases) {
    auto r = print(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.first_line;
    // Only the first line is compared, so whatever follows it on standard error is free to change.
    // With no line break at all, find gives npos and substr keeps the whole text.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tarvik-print print: " + c.first_line);
  }
  auto help = print({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // The help goes to standard output, and each option must appear with its exact argument form.
  for (const char* option : {"--data ROWS.csv", "--serial START[,STEP[,WIDTH]]", "--quantity-column NAME",
                             "--printer QUEUE", "--tcp HOST:PORT", "--serial-port PATH[,BAUD]", "--copies N",
                             "--density N", "--speed N", "--paper gap|continuous|black", "--cut", "{{#}}",
                             "--language tspl|zpl", "--dpi 203|300|600"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  auto top = run_process({TARVIK_PRINT_EXE, "--help"});
  EXPECT_NE(top.out.find("tarvik-print print LABEL.json"), std::string::npos);
}

TEST_F(PrintCli, ASavedLabelWithoutDataPrintsOnceWithItsSerial) {
  // A saved label carries other fields than an exported one, such as id, category and updatedAt,
  // and must still be accepted.
  write("saved.json", R"({"id":"seed-1","name":"Box","category":"Shipping","updatedAt":"2026-12-01T00:00:00.000Z",
    "size":{"name":"","width":40,"height":30},
    "elements":[{"type":"text","id":"a","x":0,"y":0,"content":"BOX {{#}} {{{{x}}}}"}]})");
  CapturePrinter printer;
  ASSERT_TRUE(printer.ok());
  auto r = print({path("saved.json"), "--serial", "7,1,3", "--copies", "2", "--tcp",
                  "127.0.0.1:" + std::to_string(printer.port())});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
  // Serial 7 with width 3 prints as 007, and doubled braces come out as literal ones, so {{{{x}}}}
  // becomes {{x}}. The two copies are one PRINT 1,2, so both carry the same serial.
  EXPECT_EQ(printer.jobs().front(),
            "SIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\n"
            "TEXT 0,0,\"2\",0,1,1,\"BOX 007 {{x}}\"\r\nPRINT 1,2\r\n");
}

// A sheet written by openpyxl (tests/fixtures/sheets), its second sheet by name,
// cells as the sheet shows them, a value given with --set; and labels numbered
// without data.
TEST_F(PrintCli, SpreadsheetsCountsAndValues) {
  write("sheet.json", R"({"size":{"name":"","width":40,"height":30},"elements":[
    {"type":"text","id":"a","x":0,"y":0,"content":"{{Product}} {{Price}} {{Best before}} {{?Lot}} {{#}}"}]})");
  const std::string xlsx = std::string(TARVIK_SOURCE_DIR) + "/tests/fixtures/sheets/stock.xlsx";
  // The setup commands are repeated before each label of a run, not just sent once at the start.
  const std::string head = "SIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\n";
  CapturePrinter printer;
  ASSERT_TRUE(printer.ok());
  const std::string tcp = "127.0.0.1:" + std::to_string(printer.port());
  // No --sheet is given, so the rows come from Stock, the first of the two sheets the file lists.
  auto r = print({path("sheet.json"), "--data", xlsx, "--set", "Lot=L 9", "--tcp", tcp});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(printer.wait_for_jobs(1, 5s));
  // Cells must arrive as formatted text: 0.50 keeps its trailing zero, and dates keep the format
  // of their own cell. The --set value is the same on each label while {{#}} counts 1, 2, 3.
  EXPECT_EQ(printer.jobs().back(), head + "TEXT 0,0,\"2\",0,1,1,\"Tea 0.50 2026-12-24 L 9 1\"\r\nPRINT 1,1\r\n" + head +
                                       "TEXT 0,0,\"2\",0,1,1,\"Coffee 3.10 2024-02-29 L 9 2\"\r\nPRINT 1,1\r\n" + head +
                                       "TEXT 0,0,\"2\",0,1,1,\"Cocoa 12.00 31.01.2026 23:59 L 9 3\"\r\nPRINT 1,1\r\n");

  // Nothing is sent when a value is missing or the sheet lacks the columns.
  r = print({path("sheet.json"), "--data", xlsx, "--tcp", tcp});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "tarvik-print print: Nothing was printed. No value given for {{?Lot}}.\n");
  // Lot is given this time so that the message names only the missing columns.
  r = print({path("sheet.json"), "--data", xlsx, "--sheet", "Bins", "--set", "Lot=1", "--tcp", tcp});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "tarvik-print print: Nothing was printed. No column provides {{Product}}, {{Price}}, {{Best before}}.\n");
  r = print({path("sheet.json"), "--data", xlsx, "--sheet", "Nope", "--tcp", tcp});
  EXPECT_EQ(r.err, "tarvik-print print: " + xlsx + ": There is no sheet \"Nope\"; the file has \"Stock\", \"Bins\".\n");
  // Still the one job from the first run: the three refused runs added nothing.
  EXPECT_EQ(printer.jobs().size(), 1u);

  write("tag.json", R"({"size":{"name":"","width":40,"height":30},"elements":[
    {"type":"text","id":"a","x":0,"y":0,"content":"TAG {{#}}"}]})");
  // Start 1001, step 5 and width 6 give 001001, 001006 and 001011.
  r = print({path("tag.json"), "--count", "3", "--serial", "1001,5,6", "--tcp", tcp});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Waits for two because this printer already holds the spreadsheet job; back() is then the new
  // one.
  ASSERT_TRUE(printer.wait_for_jobs(2, 5s));
  EXPECT_EQ(printer.jobs().back(), head + "TEXT 0,0,\"2\",0,1,1,\"TAG 001001\"\r\nPRINT 1,1\r\n" + head +
                                       "TEXT 0,0,\"2\",0,1,1,\"TAG 001006\"\r\nPRINT 1,1\r\n" + head +
                                       "TEXT 0,0,\"2\",0,1,1,\"TAG 001011\"\r\nPRINT 1,1\r\n");
  // --count and --data each set the number of labels, so giving both is a command line error.
  EXPECT_EQ(print({path("tag.json"), "--count", "3", "--data", xlsx, "--tcp", tcp}).exit_code, 2);
}

TEST_F(PrintCli, ThroughAPseudoTerminal) {
  testing::PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  // The expected bytes are captured over TCP and compared with what the serial port delivers, so
  // the job must not depend on the way it is sent. The empty options stand for a run without print
  // flags.
  const std::string expected = single_jobs(json::object(), {2, 1, 1});
  auto r = print({path("label.json"), "--data", path("rows.csv"), "--serial", "41,2", "--quantity-column", "Qty",
                  "--serial-port", pty.device() + ",19200"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(pty.read_peer(expected.size(), 5s), expected);
}

TEST_F(PrintCli, ThroughAPrivateCupsQueue) {
  // Skips instead of failing where the daemon cannot be started, so this path is tested only when
  // run as root with cupsd installed.
  if (geteuid() != 0 || access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "a private cupsd needs root";
  testing::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.ok()) << cupsd.error();
  ASSERT_TRUE(cupsd.add_queue("Bin_Labels")) << cupsd.error();
  // No quantity column is named in this run, so the Qty cells are ignored and each of the three
  // rows prints two copies.
  const std::string expected = single_jobs({{"copies", 2}}, {});
  // Calls run_process directly because print() has no way to set the environment; CUPS_SERVER
  // points the program at the private daemon's socket instead of the system one.
  auto r = run_process({TARVIK_PRINT_EXE, "print", path("label.json"), "--data", path("rows.csv"), "--serial",
                        "41,2", "--printer", "Bin_Labels", "--copies", "2"},
                       "", {{"CUPS_SERVER", cupsd.socket_path()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(cupsd.wait_for_captures(1, 10s));
  auto captured = cupsd.captured_jobs();
  // The whole run must be queued as one CUPS job, not one per row.
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured.front().queue, "Bin_Labels");
  EXPECT_EQ(captured.front().bytes, expected);
}

}  // namespace
}  // namespace tarvik
