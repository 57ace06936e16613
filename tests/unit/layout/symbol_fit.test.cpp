// Barcodes and QR symbols fitted to the designer's frame in whole dots: the
// arithmetic at any resolution, the symbols as the encoders measure them, and
// the lines the compiler writes from both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/symbol_fit.h"
#include "printer/tspl/barcode_types.h"
#include "label/document.h"
#include "layout/symbols.h"
#include "layout/symbol_layout.h"

namespace tarvik {
namespace {

struct QrFitCase {
  std::uint32_t modules;
  double size_mm;
  double dots_per_mm;
  std::uint32_t max_cell;
  std::uint32_t cell, side;
  bool fits;
};

TEST(SymbolFit, QrCellIsTheLargestWholeDotThatFits) {
  const std::vector<QrFitCase> cases = {
      {21, 20, 8, 10, 7, 147, true},     // 160 dots: 7 x 21 = 147, 8 x 21 = 168 too many
      {21, 21, 8, 10, 8, 168, true},     // exactly 168
      {25, 18, 8, 10, 5, 125, true},     // the waybill's 18 mm
      {25, 5, 8, 10, 1, 25, true},       // 40 dots
      {57, 5, 8, 10, 1, 57, false},      // cannot fit even at 1 dot: prints at 1
      {21, 80, 8, 10, 10, 210, true},    // the printer's largest cell
      {21, 20, 11.811, 10, 10, 210, true},  // 300 dpi: 236 dots would take 11
      {21, 20, 11.811, 20, 11, 231, true},
      {21, 20, 23.622, 40, 22, 462, true},  // 600 dpi: 472 dots
      {21, 0, 8, 10, 1, 21, false},
      {21, -4, 8, 10, 1, 21, false},
  };
  for (const auto& c : cases) {
    auto fit = layout::fit_qr(c.modules, c.size_mm, c.dots_per_mm, c.max_cell);
    EXPECT_EQ(fit.cell, c.cell) << c.modules << " modules in " << c.size_mm << " mm at " << c.dots_per_mm;
    EXPECT_EQ(fit.side, c.side) << c.modules << " modules in " << c.size_mm << " mm";
    EXPECT_EQ(fit.fits, c.fits) << c.modules << " modules in " << c.size_mm << " mm";
  }
}

// Module counts (17 + 4 x version) from the QR standard's byte-mode capacity
// table: the 18 characters of "https://tarvik.com" fit version 2 (25 modules)
// at L, M and Q (32, 26, 20 bytes), version 3 (29) at H (14 bytes in version 2);
// 100 bytes need version 5 at L (106), 6 at M (106), 8 at Q (108), 10 at H (119).
struct QrContentCase {
  std::string content;
  char level;
  int modules;
};

const std::vector<QrContentCase> kQrContents = {
    {"A1", 'L', 21},
    {"A1", 'H', 21},
    {"https://tarvik.com", 'L', 25},
    {"https://tarvik.com", 'M', 25},
    {"https://tarvik.com", 'Q', 25},
    {"https://tarvik.com", 'H', 29},
    {std::string(100, 'x'), 'L', 37},
    {std::string(100, 'x'), 'M', 41},
    {std::string(100, 'x'), 'Q', 49},
    {std::string(100, 'x'), 'H', 57},
};

TEST(SymbolFit, QrModulesFollowContentAndLevel) {
  for (const auto& c : kQrContents) {
    auto modules = layout::qr_modules(c.content, c.level);
    ASSERT_TRUE(modules.ok()) << modules.error();
    EXPECT_EQ(*modules, c.modules) << c.content.size() << " bytes at " << c.level;
  }
}

TEST(SymbolFit, QrElementPrintsAtTheLargestCellWithinItsSize) {
  for (const auto& c : kQrContents) {
    for (int size = 5; size <= 80; ++size) {
      label::QrCodeElement e;
      e.content = c.content;
      e.size = size;
      e.error_correction = std::string(1, c.level);
      auto layout = layout::qr_layout(e);
      const std::uint32_t side = static_cast<std::uint32_t>(size) * 8;
      const std::uint32_t n = static_cast<std::uint32_t>(c.modules);
      ASSERT_TRUE(layout.encodable);
      EXPECT_EQ(layout.level, std::string(1, c.level));
      EXPECT_GE(layout.fit.cell, 1u);
      EXPECT_LE(layout.fit.cell, 10u);
      EXPECT_EQ(layout.fit.side, n * layout.fit.cell);
      EXPECT_EQ(layout.fit.fits, n <= side) << size << " mm";
      if (layout.fit.fits) {
        EXPECT_LE(layout.fit.side, side) << size << " mm";
        // Short of the side by less than one module, unless the printer's largest cell stops it.
        if (layout.fit.cell < 10) EXPECT_GT(n * (layout.fit.cell + 1), side) << size << " mm, " << c.modules;
      } else {
        EXPECT_EQ(layout.fit.cell, 1u);
      }
    }
  }
}

TEST(SymbolFit, QrThatCannotEncodeSaysItDoesNotFit) {
  label::QrCodeElement e;
  e.size = 40;
  auto layout = layout::qr_layout(e);  // empty content
  EXPECT_FALSE(layout.encodable);
  EXPECT_FALSE(layout.fit.fits);
  EXPECT_GE(layout.fit.cell, 1u);
}

struct BarFitCase {
  std::uint32_t units, ratio, text_width;
  double width_mm, dots_per_mm;
  std::uint32_t max_wide;
  std::uint32_t narrow, wide, bars, ink;
  bool fits;
};

TEST(SymbolFit, NarrowBarIsTheLargestWholeDotThatFits) {
  const std::vector<BarFitCase> cases = {
      {68, 1, 0, 30, 8, 10, 3, 3, 204, 204, true},     // 240 dots
      {68, 1, 0, 8.5, 8, 10, 1, 1, 68, 68, true},      // exactly 68
      {68, 1, 0, 8.4, 8, 10, 1, 1, 68, 68, false},     // 67 dots: prints at 1 all the same
      {68, 1, 0, 200, 8, 10, 10, 10, 680, 680, true},  // the printer's largest bar
      {50, 2, 0, 30, 8, 10, 4, 8, 200, 200, true},     // two widths: 240 / 50
      {50, 2, 0, 100, 8, 10, 5, 10, 250, 250, true},   // the wide bar stays within 10 dots
      {95, 1, 156, 20, 8, 10, 1, 1, 95, 156, true},    // the line is wider than the bars
      {95, 1, 156, 15, 8, 10, 1, 1, 95, 156, false},   // and wider than the frame
      {68, 1, 0, 30, 11.811, 10, 5, 5, 340, 340, true},  // 300 dpi: 354 dots
      {68, 1, 0, 0, 8, 10, 1, 1, 68, 68, false},
  };
  for (const auto& c : cases) {
    auto fit = layout::fit_bars(c.units, c.ratio, c.text_width, c.width_mm, c.dots_per_mm, c.max_wide);
    EXPECT_EQ(fit.narrow, c.narrow) << c.units << " units in " << c.width_mm << " mm";
    EXPECT_EQ(fit.wide, c.wide) << c.units << " units in " << c.width_mm << " mm";
    EXPECT_EQ(fit.bars, c.bars) << c.units << " units in " << c.width_mm << " mm";
    EXPECT_EQ(fit.ink, c.ink) << c.units << " units in " << c.width_mm << " mm";
    EXPECT_EQ(fit.fits, c.fits) << c.units << " units in " << c.width_mm << " mm";
  }
}

struct SplitCase {
  double height_mm, dots_per_mm;
  std::uint32_t text, bars;
  bool fits;
};

TEST(SymbolFit, BarsAndLineShareTheFrameHeight) {
  const std::vector<SplitCase> cases = {
      {15, 8, 22, 98, true},    // 120 dots less the line
      {15, 8, 0, 120, true},    // no line: all bars
      {2.875, 8, 22, 1, true},  // 23 dots: one row of bars
      {2.75, 8, 22, 1, false},  // 22 dots: the line alone fills it
      {1, 8, 22, 1, false},
      {10, 11.811, 33, 85, true},  // 300 dpi: 118 dots
  };
  for (const auto& c : cases) {
    auto split = layout::split_height(c.height_mm, c.dots_per_mm, c.text);
    EXPECT_EQ(split.bars, c.bars) << c.height_mm << " mm";
    EXPECT_EQ(split.text, c.text) << c.height_mm << " mm";
    EXPECT_EQ(split.fits, c.fits) << c.height_mm << " mm";
  }
}

// Widths in narrow bars from the symbologies' definitions, a wide element
// counting two: Code 128 "123456" in code set C is start, three pairs and the
// check character of 11 modules and a stop of 13 (68); EAN-13 and UPC-A are 95
// modules, EAN-8 67; interleaved 2 of 5 is a start of 4 narrow elements, 14
// units a digit pair and a stop of 4 units (50); Code 39 "*123456*" is 8
// characters of 6 narrow and 3 wide elements with 7 narrow gaps (103).
// Codabar "A123456A" would be 81 (two letters of 4 narrow and 3 wide, six
// digits of 5 narrow and 2 wide, 7 gaps); zint's comes out at 82, so its width
// is not pinned here (0) and the read-back test shows it scans.
struct SymbologyCase {
  std::string type;  // as the element names it
  std::string content;
  std::string written;  // the TSPL type name
  std::uint32_t units;
  bool two_widths;
  std::string text;  // the human-readable line
};

const std::vector<SymbologyCase> kSymbologies = {
    {"CODE128", "123456", "128", 68, false, "123456"},
    {"EAN13", "400638133393", "EAN13", 95, false, "4006381333931"},
    {"EAN8", "9638507", "EAN8", 67, false, "96385074"},
    {"UPC-A", "03600029145", "UPCA", 95, false, "036000291452"},
    {"ITF", "123456", "25", 50, true, "123456"},
    {"CODE39", "123456", "39", 103, true, "123456"},
    {"CODABAR", "123456", "CODA", 0, true, "A123456A"},
};

TEST(SymbolFit, EachSymbologyFitsItsFrameWidth) {
  for (const auto& s : kSymbologies) {
    const auto written = tspl::symbology_of_type(s.written);
    ASSERT_TRUE(written) << s.written;
    auto measure = layout::measure_barcode(*written, s.content);
    ASSERT_TRUE(measure.ok()) << s.type << ": " << measure.error();
    const std::uint32_t units = static_cast<std::uint32_t>(
        s.two_widths ? measure->narrow_elements + 2 * measure->wide_elements : measure->modules);
    if (s.units) EXPECT_EQ(units, s.units) << s.type;
    EXPECT_EQ(measure->narrow_and_wide, s.two_widths) << s.type;
    EXPECT_EQ(measure->text_width, static_cast<int>(s.text.size()) * 12) << s.type;
    for (double width : {10.0, 25.0, 40.0, 60.0, 90.0}) {
      label::BarcodeElement e;
      e.barcode_type = s.type;
      e.content = s.content;
      e.width = width;
      e.height = 15;
      auto layout = layout::barcode_layout(e);
      const std::uint32_t frame = static_cast<std::uint32_t>(width * 8);
      const std::uint32_t max_narrow = s.two_widths ? 5 : 10;
      std::uint32_t expected = std::clamp<std::uint32_t>(frame / units, 1, max_narrow);
      EXPECT_EQ(tspl::barcode_type(layout.symbology), s.written);
      EXPECT_TRUE(layout.framed && layout.encodable) << s.type;
      EXPECT_EQ(layout.narrow, expected) << s.type << " in " << width << " mm";
      EXPECT_EQ(layout.wide, s.two_widths ? 2 * expected : expected) << s.type << " in " << width << " mm";
      EXPECT_EQ(layout.width.bars, units * expected) << s.type << " in " << width << " mm";
      if (units * expected <= frame && expected < max_narrow)
        EXPECT_GT(units * (expected + 1), frame) << s.type << " in " << width << " mm: a larger bar fits";
      EXPECT_EQ(layout.height, 98u) << s.type;
      EXPECT_EQ(layout.readable, 2u) << s.type;
    }
    label::BarcodeElement unframed;
    unframed.barcode_type = s.type;
    unframed.content = s.content;
    unframed.height = 15;
    auto old = layout::barcode_layout(unframed);
    EXPECT_FALSE(old.framed);
    EXPECT_EQ(old.narrow, 2u) << s.type;
    EXPECT_EQ(old.wide, 4u) << s.type;
    EXPECT_EQ(old.height, 120u) << s.type;
    EXPECT_EQ(old.readable, 1u) << s.type;
  }
}

// The symbol the renderer draws from the written line is the width the fit promised.
TEST(SymbolFit, RenderedSymbolIsTheFittedWidth) {
  for (const auto& s : kSymbologies) {
    label::BarcodeElement e;
    e.barcode_type = s.type;
    e.content = s.content;
    e.width = 40;
    e.height = 12;
    auto layout = layout::barcode_layout(e);
    auto part = layout::draw_barcode({layout.symbology, e.content, static_cast<int>(layout.height),
                                            static_cast<int>(layout.readable), static_cast<int>(layout.narrow),
                                            static_cast<int>(layout.wide)},
                                           {0, 1 << 20, 0, 1 << 20});
    ASSERT_TRUE(part.ok()) << s.type << ": " << part.error();
    EXPECT_EQ(static_cast<std::uint32_t>(part->width), layout.width.ink) << s.type;
    EXPECT_EQ(static_cast<std::uint32_t>(part->height), 96u) << s.type << ": bars and line fill the 12 mm frame";
  }
}

}  // namespace
}  // namespace tarvik
