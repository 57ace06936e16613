/*
 * Lays out small labels and examines the marks that come out, at several resolutions and for two
 * printer languages. marks_of wraps an element in a 100 x 60 mm document and runs the reader and
 * the layout; only and has_dots then look into the result. Two inputs steer the outcome: the dots
 * per millimetre set the sizes, and the LanguageCapabilities record decides whether an element
 * becomes a mark the printer draws itself or a BitmapMark. The comparison tests change one entry
 * of that record at a time.
 */
#include "layout/label_layout.h"

#include <gtest/gtest.h>

#include "json/read.h"
#include "layout/symbols.h"
#include "layout/text/text_drawer.h"
#include "printer/tspl/writer.h"
#include "printer/zpl/writer.h"

namespace tarvik::layout {
namespace {

using json::Json;

// The element is pasted as JSON text into the elements array, so it must be a complete object by
// itself. Without a language the TSPL record applies.
LabelMarks marks_of(const std::string& element, std::uint32_t per_mm,
                    const LanguageCapabilities& language = tspl::capabilities) {
  auto doc = label::read_label_document(
      Json::parse(R"({"size":{"name":"t","width":100,"height":60},"elements":[)" + element + "]}"));
  EXPECT_TRUE(doc);
  return lay_out_label(*doc, std::nullopt, {per_mm, language}, layout::bundled_text_drawer());
}

// Expects exactly one mark, of type M. On a mismatch it records the failure and hands back a
// default M, so the caller's own checks run on without reading a missing mark. The result is a
// copy because callers pass temporaries, and a reference into their marks would dangle.
template <class M>
M only(const LabelMarks& marks) {
  EXPECT_EQ(marks.marks.size(), 1u);
  const M* m = marks.marks.empty() ? nullptr : std::get_if<M>(&marks.marks.front());
  EXPECT_TRUE(m);
  return m ? *m : M{};
}

// Millimetres become the printer's own dots: positions, sizes, strokes, module
// widths; the printer's dot fonts keep their dots and so print smaller.
TEST(LabelLayout, MillimetresBecomeThePrintersDots) {
  for (std::uint32_t per_mm : {8u, 12u, 24u}) {
    const auto label = marks_of(R"({"type":"box","id":"b","x":2,"y":3,"width":20,"height":10,"thickness":2})", per_mm);
    EXPECT_EQ(label.width, static_cast<int>(100 * per_mm));
    EXPECT_EQ(label.height, static_cast<int>(60 * per_mm));
    const auto box = only<BoxMark>(label);
    EXPECT_EQ(box.x, 2 * per_mm);
    EXPECT_EQ(box.y, 3 * per_mm);
    EXPECT_EQ(box.width, 20 * per_mm);
    EXPECT_EQ(box.height, 10 * per_mm);
    EXPECT_EQ(box.thickness, per_mm / 2) << "two quarter millimetres";

    const auto line = only<BarMark>(marks_of(R"({"type":"line","id":"l","x":1,"y":1,"width":30})", per_mm));
    EXPECT_EQ(line.width, 30 * per_mm);
    EXPECT_EQ(line.height, per_mm / 2) << "half a millimetre unless given";

    const auto text = only<TextRunMark>(marks_of(R"({"type":"text","id":"t","x":5,"y":5,"content":"ABC","fontSize":"3"})", per_mm));
    EXPECT_EQ(text.x, 5 * per_mm);
    EXPECT_EQ(text.font, "3");
    EXPECT_EQ(text.multiplier, 1u);

    // A 20 mm QR code: the largest whole cell that fits, at most 10 dots.
    const auto qr = only<QrMark>(marks_of(R"({"type":"qrcode","id":"q","x":1,"y":1,"size":20,"content":"HELLO WORLD 1234"})", per_mm));
    const auto modules = static_cast<std::uint32_t>(*layout::qr_modules("HELLO WORLD 1234", 'M'));
    EXPECT_LE(qr.cell * modules, 20 * per_mm);
    // Either the cap of 10 is reached or one more dot per cell would overflow the frame. A symbol
    // of 21 modules at 8 dots per mm, for example, gets 7: 147 fits in 160 and 168 does not. At 24
    // dots per mm the frame is 480 dots and the cap decides.
    EXPECT_TRUE(qr.cell == 10 || (qr.cell + 1) * modules > 20 * per_mm) << per_mm;

    // The bars of a 40 mm frame scale with the dots.
    const auto bars = only<BarcodeMark>(marks_of(
        R"({"type":"barcode","id":"c","x":1,"y":1,"width":40,"height":15,"barcodeType":"CODE128","content":"AB-1234"})", per_mm));
    EXPECT_LE(bars.width, 40 * per_mm);
    // The lower bound catches bars that keep their width while the dots get finer: at 24 dots per
    // mm they must cover more than 480 of the 960.
    EXPECT_GT(bars.width, 40 * per_mm / 2) << per_mm;
    // The 22 does not scale with the resolution, so the bars gain the difference: 120 - 22 = 98
    // dots at 8 per mm, 360 - 22 = 338 at 24.
    EXPECT_EQ(bars.height + 22, 15 * per_mm) << "the readable line is 22 of the printer's dots";
  }
}

// ZPL has no dot fonts like the studio's: text, readable lines and a turned QR
// code come as dots, the bars and an upright QR code as the printer's own.
TEST(LabelLayout, ForZplTheStudiosFontsAreDots) {
  const auto text = marks_of(R"({"type":"text","id":"t","x":5,"y":5,"content":"ABC","fontSize":"3"})", 8,
                             zpl::capabilities);
  EXPECT_TRUE(std::holds_alternative<BitmapMark>(text.marks.at(0)));
  const auto code = marks_of(
      R"({"type":"barcode","id":"c","x":1,"y":1,"width":40,"height":15,"barcodeType":"CODE128","content":"AB-1234"})", 8,
      zpl::capabilities);
  ASSERT_EQ(code.marks.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<BitmapMark>(code.marks[0]));
  // The readable line is already in the bitmap before it, so the bars must ask the printer for
  // none, or it would print twice.
  EXPECT_EQ(std::get<BarcodeMark>(code.marks[1]).readable, 0u);
  const auto turned = marks_of(R"({"type":"qrcode","id":"q","x":30,"y":1,"size":20,"content":"X","rotation":90})", 8,
                               zpl::capabilities);
  EXPECT_TRUE(std::holds_alternative<BitmapMark>(turned.marks.at(0)));
}

// One bitmap is enough, so a barcode with the printer's own bars and a readable line in dots
// counts. A label with no marks gives false.
bool has_dots(const LabelMarks& label) {
  return std::any_of(label.marks.begin(), label.marks.end(),
                     [](const Mark& m) { return std::holds_alternative<BitmapMark>(m); });
}

// Each entry of a language's record steers its own elements: with it the
// language gets its own marks, without it the element comes as dots.
TEST(LabelLayout, WhatTheLanguageDoesNotDrawComesAsDots) {
  LanguageCapabilities all = tspl::capabilities;
  // Switched on so that the turned MaxiCode case has a native form to compare with.
  all.turned_maxicode = true;
  // Clears one bit in a copy, so all keeps its symbologies for the native half of the comparison.
  auto without = [&](label::Symbology s) {
    LanguageCapabilities c = all;
    c.symbologies.bits &= ~Symbologies::bit(s);
    return c;
  };
  struct Case {
    const char* name;
    std::string element;
    LanguageCapabilities lacking;
  };
  // Each record lacks a single ability, so the dots can be put down to that one. The ITF14 row
  // turns showText off, which leaves the bars as the only source of dots.
  const Case cases[] = {
      {"printer fonts", R"({"type":"text","id":"t","x":5,"y":5,"content":"ABC","fontSize":"3"})",
       [&] { auto c = all; c.printer_fonts = false; return c; }()},
      {"readable lines",
       R"({"type":"barcode","id":"c","x":1,"y":1,"width":40,"height":15,"barcodeType":"CODE128","content":"AB-1"})",
       [&] { auto c = all; c.readable_lines = false; return c; }()},
      {"a linear symbology",
       R"({"type":"barcode","id":"c","x":1,"y":1,"width":40,"height":15,"barcodeType":"ITF14","content":"1540014128876","showText":false})",
       without(label::Symbology::itf14)},
      {"a matrix symbology",
       R"({"type":"barcode","id":"c","x":1,"y":1,"width":20,"height":20,"barcodeType":"PDF417","content":"Part 4711"})",
       without(label::Symbology::pdf417)},
      {"MaxiCode", R"({"type":"barcode","id":"c","x":1,"y":1,"width":30,"height":30,"barcodeType":"MAXICODE","content":"X"})",
       without(label::Symbology::maxicode)},
      {"a turned MaxiCode",
       R"({"type":"barcode","id":"c","x":40,"y":1,"width":30,"height":30,"barcodeType":"MAXICODE","content":"X","rotation":90})",
       [&] { auto c = all; c.turned_maxicode = false; return c; }()},
      {"a turned QR code", R"({"type":"qrcode","id":"q","x":30,"y":1,"size":20,"content":"X","rotation":90})",
       [&] { auto c = all; c.turned_qr = false; return c; }()},
      {"rounded corners", R"({"type":"box","id":"b","x":2,"y":3,"width":20,"height":10,"radius":2})",
       [&] { auto c = all; c.rounded_boxes = false; return c; }()},
  };
  for (const auto& c : cases) {
    const LabelMarks native = marks_of(c.element, 8, all);
    // has_dots is also false for an empty label; without this line an element that vanished would
    // pass as native.
    EXPECT_FALSE(native.marks.empty()) << c.name;
    EXPECT_FALSE(has_dots(native)) << c.name;
    EXPECT_TRUE(has_dots(marks_of(c.element, 8, c.lacking))) << c.name;
  }

  const std::string qr = R"({"type":"qrcode","id":"q","x":1,"y":1,"size":20,"content":"ABC123"})";
  EXPECT_FALSE(only<QrMark>(marks_of(qr, 8, all)).bytes);
  // The cases hold copies made earlier, so this change does not reach them. Only qr_input differs
  // between the two layouts, which ties the mark's bytes flag to it.
  all.qr_input = QrInput::bytes;
  EXPECT_TRUE(only<QrMark>(marks_of(qr, 8, all)).bytes);
}

}  // namespace
}  // namespace tarvik::layout
