#include <gtest/gtest.h>

#include "json/read.h"
#include "support/tspl_job.h"
#include "printer/tspl/reader.h"

#include <algorithm>

namespace tarvik::tspl {
namespace {

using testing::tspl_job;

using json::Json;

// The drawing line of one barcode element on a 100 x 100 mm label.
std::string drawn(const std::string& element) {
  auto doc = label::read_label_document(Json::parse(R"({"size":{"name":"","width":100,"height":100},"elements":[)" + element + "]}"));
  if (!doc) return "document did not read: " + doc.error();
  const std::string job = tspl_job(*doc, std::nullopt);
  const auto from = job.find("CLS\r\n") + 5;
  return job.substr(from, job.find("PRINT ") - from);
}

std::string barcode(const std::string& type, const std::string& content, double width, double height, int rotation) {
  return R"({"type":"barcode","id":"b","x":2,"y":3,"barcodeType":)" + Json(type).dump() + R"(,"content":)" +
         Json(content).dump() + R"(,"width":)" + json::format_float(width) + R"(,"height":)" +
         json::format_float(height) + R"(,"rotation":)" + std::to_string(rotation) + "}";
}

// Each symbol's every size parameter: the module in whole dots that fits the
// frame, the symbol's rows and columns, its rotation.
TEST(MatrixCommands, EachSymbologyIsWrittenWithItsSizes) {
  struct Case {
    const char* name;
    std::string element;
    std::string expected;
  };
  const Case cases[] = {
      // 14 x 14 modules in 96 dots: 6 dots each.
      {"data_matrix", barcode("DATAMATRIX", "Part 4711", 12, 12, 0),
       "DMATRIX 16,24,84,84,x6,r0,14,14,\"Part 4711\"\r\n"},
      // FNC1 first and after the batch, which another field follows; the frame's shorter side.
      {"gs1_data_matrix", barcode("gs1-datamatrix", "(01)09501101530003(10)AB-123(17)270101", 20, 15, 90),
       "DMATRIX 16,24,120,120,c126,x6,r90,20,20,\"~10109501101530003" "10AB-123~117270101\"\r\n"},
      // 3 data columns: 120 modules of 3 dots; 6 rows of 20 dots.
      {"pdf417", barcode("pdf417", "SHIP TO: ACME", 50, 15, 180),
       "PDF417 16,24,360,120,180,E2,W3,H20,R6,C3,\"SHIP TO: ACME\"\r\n"},
      // Compact, one layer: 15 modules of 8 dots.
      {"aztec", barcode("Aztec", "TICKET 42", 15, 15, 270), "AZTEC 16,24,270,8,101,0,0,1,0,\"TICKET 42\"\r\n"},
      {"maxicode", barcode("MAXICODE", "PARCEL 1", 28, 27, 0), "MAXICODE 16,24,4,\"PARCEL 1\"\r\n"},
      {"gs1_128", barcode("GS1-128", "(00)106141411234567897", 80, 25, 0),
       "BARCODE 16,24,\"EAN128\",178,2,0,4,4,\"(00)106141411234567897\"\r\n"},
      // Too much for any symbol: the frame and the content as typed, for the printer to judge.
      {"data_matrix_too_long", barcode("DATAMATRIX", std::string(2400, 'A'), 12, 12, 0),
       ("DMATRIX 16,24,96,96,r0,\"" + std::string(2400, 'A') + "\"\r\n")},
      // The printer adds the check digit the studio checked.
      {"itf14", barcode("ITF14", "15400141288763", 80, 25, 0), "BARCODE 16,24,\"ITF14\",178,2,0,4,8,\"1540014128876\"\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(drawn(c.element), c.expected) << c.name;
}

}  // namespace
}  // namespace tarvik::tspl

namespace tarvik::tspl {
namespace {

// Lines written as TSC's manual writes them, options left out, read by the renderer.
TEST(MatrixCommands, TheRendererReadsTheManualsForms) {
  struct Case {
    const char* line;
    const char* note;  // nullptr: drawn without a word
  };
  const Case cases[] = {
      {"DMATRIX 10,110,400,400,x6,18,18,\"DMATRIX EXAMPLE 2\"", nullptr},
      {"DMATRIX 10,110,400,400,\"DMATRIX EXAMPLE 1\"", nullptr},
      {"PDF417 50,50,400,200,0,\"Without Options\"", nullptr},
      {"AZTEC 100,100,0,6,0,0,0,1,0,\"AZTEC\"", nullptr},
      {"MAXICODE 110,100,4,\"MAXICODE MODE 4\"", nullptr},
      {"MAXICODE 110,100,2,300,840,12345,\"UPS\"", "MAXICODE: only mode 4 symbols are drawn; skipped"},
      {"DMATRIX 10,110,400,400,x6,18,20,\"A\"", "DMATRIX: only square symbols of ECC 200 sizes are drawn; skipped"},
  };
  for (const auto& c : cases) {
    const std::string job = std::string("SIZE 100 mm,100 mm\r\nCLS\r\n") + c.line + "\r\nPRINT 1\r\n";
    auto rendered = tspl::render_tspl_job(job);
    ASSERT_EQ(rendered.labels.size(), 1u) << c.line;
    const auto& dots = rendered.labels[0].image.dots;
    if (c.note) {
      ASSERT_EQ(rendered.diagnostics.size(), 1u) << c.line;
      EXPECT_EQ(rendered.diagnostics[0].message, c.note);
      EXPECT_EQ(std::count(dots.begin(), dots.end(), 1), 0) << c.line;
    } else {
      for (const auto& d : rendered.diagnostics) ADD_FAILURE() << c.line << ": " << d.message;
      EXPECT_GT(std::count(dots.begin(), dots.end(), 1), 100) << c.line;
    }
  }
}

}  // namespace
}  // namespace tarvik::tspl
