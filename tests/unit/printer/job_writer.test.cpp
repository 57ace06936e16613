// One label, any printer: the same label written in TSPL and in ZPL at each
// resolution and drawn back by each language's reader must be the same dots,
// which is what the canvas shows.

#include <gtest/gtest.h>

#include <string>

#include "json/read.h"
#include "printer/job_writer.h"
#include "layout/text/text_drawer.h"

namespace tarvik {
namespace {

using json::Json;

// A 16 x 8 grey checkerboard PNG.
constexpr const char* kDot =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAABAAAAAICAAAAADVHSBLAAAAGElEQVR4nGP4/5+BARkzYAhgEUIToIIZAPB4P8F3VnUAAAAAAElFTkSuQmCC";

// Builds the document by way of JSON text, so the labels here pass through read_label_document as
// a saved label would. The elements argument is the inside of the array, comma-separated and
// without its brackets; width and height are in millimetres. A refused document marks the test as
// failed with the reader's error and returns an empty label, so the caller never dereferences a
// missing value.
label::LabelDocument label_of(const std::string& elements, double width = 100, double height = 150) {
  auto doc = label::read_label_document(Json::parse(R"({"size":{"name":"t","width":)" + json::format_float(width) +
                                                   R"(,"height":)" + json::format_float(height) +
                                                   R"(},"elements":[)" + elements + "]}"));
  EXPECT_TRUE(doc) << (doc ? "" : doc.error());
  return doc ? *doc : label::LabelDocument{};
}

// Every kind of element, turned and not, as a waybill holds them. QR codes are
// left out: ZPL's are one byte segment, TSPL's the encoder's own segments, so
// their modules differ (each is read back by a decoder elsewhere).
std::string every_element() {
  // The first piece is made a std::string so that kDot, a plain character pointer, can be joined
  // on; the raw string breaks off inside the image's data value and resumes at its closing quote.
  return std::string(R"(
    {"type":"text","id":"t1","x":4,"y":4,"content":"SHIP TO: ACME 12","fontSize":"3"},
    {"type":"text","id":"t2","x":4,"y":10,"content":"Łódź / Москва\nΕλλάδα","fontSize":"2","bold":true},
    {"type":"text","id":"t3","x":60,"y":10,"content":"TURNED","fontSize":"4","rotation":90},
    {"type":"text","id":"t4","x":4,"y":20,"width":40,"height":8,"content":"White on black","fontSize":"2","reverse":true},
    {"type":"text","id":"t5","x":4,"y":30,"width":50,"content":"In a typeface","fontFamily":"DejaVu Sans","fontSizePt":12},
    {"type":"barcode","id":"b1","x":4,"y":40,"width":60,"height":15,"barcodeType":"CODE128","content":"1Z999AA10123456784"},
    {"type":"barcode","id":"b2","x":70,"y":40,"width":25,"height":12,"barcodeType":"EAN13","content":"4006381333931","rotation":180},
    {"type":"barcode","id":"b3","x":4,"y":60,"width":50,"height":12,"barcodeType":"CODE39","content":"PART-42","rotation":270},
    {"type":"barcode","id":"b4","x":20,"y":60,"width":40,"height":12,"barcodeType":"ITF14","content":"1540014128876"},
    {"type":"barcode","id":"b5","x":20,"y":75,"width":40,"height":12,"barcodeType":"UPCA","content":"036000291452","showText":false},
    {"type":"barcode","id":"b6","x":65,"y":60,"width":30,"height":20,"barcodeType":"DATAMATRIX","content":"Part 4711"},
    {"type":"barcode","id":"b7","x":20,"y":90,"width":70,"height":15,"barcodeType":"GS1-128","content":"(00)106141411234567897"},
    {"type":"line","id":"l1","x":4,"y":108,"width":40,"thickness":2},
    {"type":"line","id":"l2","x":48,"y":108,"width":30,"rotation":90},
    {"type":"box","id":"x1","x":2,"y":2,"width":96,"height":146},
    {"type":"box","id":"x2","x":4,"y":120,"width":30,"height":20,"radius":3,"thickness":3},
    {"type":"box","id":"x3","x":36,"y":120,"width":10,"height":10,"fill":true},
    {"type":"image","id":"i1","x":4,"y":142,"width":20,"height":5,"data":")") + kDot + R"("}
  )";
}

// The first label as the language's reader drew it, with whatever the reader reported on the way.
struct Drawn {
  raster::Bitmap image;
  std::vector<std::string> diagnostics;
};

// Writes the job in the printer's language and reads it straight back. A job that could not be
// written is read as an empty string, and no labels gives an empty bitmap, so a failure is
// recorded here without front() being called on an empty list.
Drawn drawn(const label::PrinterModel& printer, const label::LabelDocument& doc) {
  auto& text = layout::bundled_text_drawer();
  auto job = printer::write_label_job(printer, doc, std::nullopt, text);
  EXPECT_TRUE(job);
  auto back = printer::draw_job(printer, job ? *job : "");
  EXPECT_EQ(back.labels.size(), 1u);
  return {back.labels.empty() ? raster::Bitmap{} : back.labels.front().image, back.diagnostics};
}

TEST(PrinterLanguages, TsplAndZplDrawTheSameDotsAtEachResolution) {
  const auto doc = label_of(every_element());
  // The same 100 x 150 mm document is used each time: 800 x 1200 dots at 8 per mm, 2400 x 3600 at
  // 24.
  for (std::uint32_t per_mm : {8u, 12u, 24u}) {
    const Drawn tspl = drawn({label::PrinterLanguage::tspl, per_mm}, doc);
    const Drawn zpl = drawn({label::PrinterLanguage::zpl, per_mm}, doc);
    EXPECT_EQ(tspl.image.width, static_cast<int>(100 * per_mm)) << per_mm;
    EXPECT_EQ(tspl.image.height, static_cast<int>(150 * per_mm)) << per_mm;
    // These stop the test, because the loop below reads both images with one index.
    ASSERT_EQ(zpl.image.width, tspl.image.width) << per_mm;
    ASSERT_EQ(zpl.image.height, tspl.image.height) << per_mm;
    // Comparing with an empty list, not calling empty(), makes a failure print the messages.
    EXPECT_EQ(zpl.diagnostics, std::vector<std::string>{}) << per_mm;
    std::size_t ink = 0, differ = 0;
    for (std::size_t i = 0; i < tspl.image.dots.size(); ++i) {
      ink += tspl.image.dots[i] != 0;
      // Dots are compared as ink or no ink, so two different non-zero values count as equal.
      differ += (tspl.image.dots[i] != 0) != (zpl.image.dots[i] != 0);
    }
    // Two blank images would also agree in every dot, so the label must hold real ink before the
    // zero below means anything.
    EXPECT_GT(ink, 1000u) << per_mm;
    EXPECT_EQ(differ, 0u) << per_mm << " dots per mm: " << differ << " of " << ink << " dots differ";
  }
}

}  // namespace
}  // namespace tarvik
