// Every symbology beyond the first seven, compiled to TSPL, drawn by the
// renderer as render_document draws it, and read back by independent
// decoders: ZXingReader (Data Matrix, PDF417, Aztec, MaxiCode, GS1 content
// reported as such) and zbarimg (ITF-14), at two frame sizes and each rotation.

#include <gtest/gtest.h>

#include <string>

#include "json/read.h"
#include "support/tspl_job.h"
#include "printer/tspl/reader.h"
#include "support/decoders.h"

namespace tarvik {
namespace {

using json::Json;

struct Symbol {
  const char* type;
  const char* content;
  double sizes[2][2];    // two frames, width x height in mm
  const char* decoder;   // "zxing" or "zbar"
  const char* expected;  // the decoder's text
  bool gs1;              // ZXing reports GS1 content
};

// GS1 symbols carry the element string without parentheses, a group separator
// after a variable-length field that another follows.
const Symbol kSymbols[] = {
    {"DATAMATRIX", "Part 4711-A/rev 3", {{12, 12}, {25, 25}}, "zxing", "Part 4711-A/rev 3", false},
    {"gs1-datamatrix", "(01)09501101530003(10)AB-123(17)270101", {{14, 14}, {30, 30}}, "zxing",
     "0109501101530003" "10AB-123\x1d" "17270101", true},
    {"PDF417", "SHIP TO: ACME 12 HARBOUR RD", {{45, 12}, {80, 30}}, "zxing", "SHIP TO: ACME 12 HARBOUR RD", false},
    {"Aztec", "TICKET 0042 ROW 7 SEAT 12", {{12, 12}, {24, 24}}, "zxing", "TICKET 0042 ROW 7 SEAT 12", false},
    {"MAXICODE", "PARCEL 1Z999AA10123456784", {{28, 27}, {40, 40}}, "zxing", "PARCEL 1Z999AA10123456784", false},
    {"GS1-128", "(00)106141411234567897(420)12345", {{70, 20}, {100, 32}}, "zxing",
     "00106141411234567897" "42012345", true},
    {"ITF14", "1540014128876", {{60, 20}, {100, 32}}, "zbar", "15400141288763", false},
};

TEST(SymbologyReadback, EveryNewSymbologyDecodesAtTwoSizesAndEachRotation) {
  for (const auto& s : kSymbols) {
    for (const auto& size : s.sizes) {
      for (int rotation : {0, 90, 180, 270}) {
        const std::string name = std::string(s.type) + " " + json::format_float(size[0]) + "x" +
                                 json::format_float(size[1]) + " mm at " + std::to_string(rotation);
        // Placed so that each turn about (x, y) stays on the 250 x 250 mm label.
        Json document = {{"size", {{"name", ""}, {"width", 250}, {"height", 250}}},
                         {"elements",
                          {{{"type", "barcode"},
                            {"id", "b"},
                            {"x", 125},
                            {"y", 125},
                            {"content", s.content},
                            {"barcodeType", s.type},
                            {"width", size[0]},
                            {"height", size[1]},
                            {"rotation", rotation},
                            {"showText", true}}}}};
        auto read = label::read_label_document(document);
        ASSERT_TRUE(read) << read.error();
        const std::string job = testing::tspl_job(*read, std::nullopt);
        auto rendered = tspl::render_tspl_job(job);
        ASSERT_EQ(rendered.labels.size(), 1u) << name << "\n" << job;
        for (const auto& d : rendered.diagnostics) ADD_FAILURE() << name << ": line " << d.line << ": " << d.message << "\n" << job;
        bool gs1 = false;
        const auto decoder = std::string(s.decoder) == "zbar" ? testing::Decoder::zbar : testing::Decoder::zxing;
        EXPECT_EQ(testing::decoded(testing::upright(rendered.labels[0].image, rotation), decoder, &gs1), s.expected)
            << name << "\n" << job;
        EXPECT_EQ(gs1, s.gs1) << name;
      }
    }
  }
}

}  // namespace
}  // namespace tarvik
