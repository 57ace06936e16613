// Every symbology and a QR code written for ZPL printers at 203 and 300 dpi
// and for TSPL printers at 300 and 600 dpi, drawn back by that language's
// reader and read by independent decoders.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "json/read.h"
#include "printer/job_writer.h"
#include "layout/text/text_drawer.h"
#include "support/decoders.h"

namespace tarvik {
namespace {

using json::Json;
using testing::Decoder;

struct Symbol {
  const char* type;  // barcodeType, or "qrcode"
  const char* content;
  double width, height;  // mm; a QR code's size is its width
  Decoder decoder;
  const char* expected;
};

const Symbol kSymbols[] = {
    {"CODE128", "1Z999AA10123456784", 60, 15, Decoder::zbar, "1Z999AA10123456784"},
    {"CODE39", "PART-42", 50, 15, Decoder::zbar, "PART-42"},
    {"EAN13", "4006381333931", 35, 20, Decoder::zbar, "4006381333931"},
    {"EAN8", "96385074", 30, 20, Decoder::zbar, "96385074"},
    // zbar reports UPC-A as the EAN-13 it is part of.
    {"UPCA", "036000291452", 35, 20, Decoder::zbar, "0036000291452"},
    {"ITF", "12345678", 40, 15, Decoder::zbar, "12345678"},
    // ZXing leaves out the start and stop letters.
    {"CODABAR", "A40156B", 40, 15, Decoder::zxing, "40156"},
    {"GS1-128", "(00)106141411234567897", 70, 20, Decoder::zxing, "00106141411234567897"},
    {"ITF14", "1540014128876", 70, 20, Decoder::zbar, "15400141288763"},
    {"DATAMATRIX", "Part 4711-A/rev 3", 15, 15, Decoder::zxing, "Part 4711-A/rev 3"},
    {"PDF417", "SHIP TO: ACME 12 HARBOUR RD", 60, 20, Decoder::zxing, "SHIP TO: ACME 12 HARBOUR RD"},
    {"AZTEC", "TICKET 0042 ROW 7 SEAT 12", 15, 15, Decoder::zxing, "TICKET 0042 ROW 7 SEAT 12"},
    {"MAXICODE", "PARCEL 1Z999AA10123456784", 28, 27, Decoder::zxing, "PARCEL 1Z999AA10123456784"},
    {"qrcode", "https://tarvik.com/track/1Z999AA1", 20, 20, Decoder::zbar, "https://tarvik.com/track/1Z999AA1"},
};

Json element_of(const Symbol& s, int rotation) {
  // In the middle of a 150 x 150 mm label, so that every turn stays on it.
  if (std::string(s.type) == "qrcode") {
    return {{"type", "qrcode"}, {"id", "q"},      {"x", 75},           {"y", 75},
            {"size", s.width},  {"content", s.content}, {"rotation", rotation}};
  }
  return {{"type", "barcode"}, {"id", "b"},          {"x", 75},       {"y", 75},
          {"barcodeType", s.type}, {"content", s.content}, {"width", s.width}, {"height", s.height},
          {"rotation", rotation}, {"showText", true}};
}

TEST(PrinterReadback, EverySymbologyDecodesFromEachLanguageAndResolution) {
  const label::PrinterModel printers[] = {{label::PrinterLanguage::zpl, 8},
                                          {label::PrinterLanguage::zpl, 12},
                                          {label::PrinterLanguage::tspl, 12},
                                          {label::PrinterLanguage::tspl, 24}};
  for (const auto& printer : printers) {
    for (const auto& s : kSymbols) {
      for (int rotation : {0, 90}) {
        const std::string name = label::printer_model_text(printer) + " " + s.type + " at " + std::to_string(rotation);
        Json document = {{"size", {{"name", ""}, {"width", 150}, {"height", 150}}}, {"elements", {element_of(s, rotation)}}};
        auto doc = label::read_label_document(document);
        ASSERT_TRUE(doc) << doc.error();
        auto job = printer::write_label_job(printer, *doc, std::nullopt, layout::bundled_text_drawer());
        ASSERT_TRUE(job) << name;
        auto drawn = printer::draw_job(printer, *job);
        ASSERT_EQ(drawn.labels.size(), 1u) << name;
        EXPECT_EQ(drawn.diagnostics, std::vector<std::string>{}) << name;
        EXPECT_EQ(drawn.labels[0].image.width, static_cast<int>(150 * printer.dots_per_mm)) << name;
        EXPECT_EQ(testing::decoded(testing::upright(drawn.labels[0].image, rotation), s.decoder), s.expected) << name;
        if (std::string(s.type) == "MAXICODE" && rotation == 0) {
          // Its fixed 1.11 inches across at any resolution.
          const auto& image = drawn.labels[0].image;
          int left = image.width, right = 0;
          for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
              if (image.at(x, y)) left = std::min(left, x), right = std::max(right, x + 1);
          EXPECT_NEAR(static_cast<double>(right - left) / printer.dots_per_mm, 28.2, 0.8) << name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarvik
