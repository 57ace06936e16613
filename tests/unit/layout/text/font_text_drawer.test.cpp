// Texts in a typeface: laid out by the compiler, drawn by the text drawer as
// BITMAP lines, turned and clipped as one block.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/tspl_job.h"
#include "label/document.h"
#include "printer/tspl/reader.h"
#include "layout/text/bundled_font.h"
#include "layout/text/font_text_drawer.h"
#include "support/fake_platform.h"

namespace tarvik::tspl {
namespace {

using testing::tspl_job;

using json::Json;

// At 8 dots per mm the default 40 x 30 mm label is 320 x 240 dots, which the clipping test below
// counts on. A document that does not parse fails the test and yields an empty label.
label::LabelDocument document(const std::string& elements, double width = 40, double height = 30) {
  auto doc = label::read_label_document(Json::parse(R"({"size":{"name":"","width":)" + std::to_string(width) +
                                             R"(,"height":)" + std::to_string(height) + R"(},"elements":[)" +
                                             elements + "]}"));
  EXPECT_TRUE(doc) << doc.error();
  return doc ? *doc : label::LabelDocument{};
}

raster::Bitmap rendered(const std::string& job) {
  auto result = tspl::render_tspl_job(job);
  EXPECT_EQ(result.labels.size(), 1u);
  EXPECT_TRUE(result.diagnostics.empty()) << result.diagnostics.front().message;
  return result.labels.empty() ? raster::Bitmap(1, 1) : result.labels.front().image;
}

long black(const raster::Bitmap& image) { return std::count(image.dots.begin(), image.dots.end(), 1); }

// Every character 10 dots wide, lines 12 dots high: each line is a solid block
// as wide as its text. "Fake Sans" is the one family installed.
struct BlockDrawer : layout::TextDrawer {
  struct Call {
    std::string text;
    layout::FaceChoice face;
    double em;
  };
  std::vector<Call> calls;

  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "Ä" is C3 84 and counts
  // one, for 10 dots.
  static int characters(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  }
  // The overload for lines in the printer's fonts fills in no dots and records no call, so calls
  // counts typeface drawing alone.
  layout::DrawnLine draw(std::string_view, int cell_height, int window_left, int) override {
    layout::DrawnLine out;
    out.left = window_left;
    out.height = cell_height;
    return out;
  }
  // Families other than "Fake Sans" report as not found but measure and draw the same. The 12 has
  // to agree with the height draw() returns.
  layout::FaceMetrics metrics(const layout::FaceChoice& face, double) override { return {8, 12, face.family == "Fake Sans"}; }
  double measure(std::string_view text, const layout::FaceChoice&, double) override { return 10.0 * characters(text); }
  layout::DrawnLine draw(std::string_view text, const layout::FaceChoice& face, double em, int window_left, int window_width) override {
    calls.push_back({std::string(text), face, em});
    layout::DrawnLine out;
    out.left = std::max(window_left, 0);
    out.height = 12;
    // The window is in the text's own columns, and only the part of the text inside it is
    // returned. Six characters are 60 dots; a window of 0 to 40 leaves a width of 40. A window
    // past the text's end gives 0, not a negative width.
    out.width = std::max(0, std::min(10 * characters(text), window_left + window_width) - out.left);
    out.dots.assign(static_cast<std::size_t>(out.width) * 12, 1);
    return out;
  }
};

struct Rect {
  int x0, y0, x1, y1;
};

// The block at (80, 80), 80 dots wide, centred: "aaaa" (40 dots) at 20 and
// "bbbb cc" (70 dots) at 5, one line of 12 rows under the other, then turned.
TEST(TypefaceText, TheBlockIsWrappedAlignedAndTurnedAsOne) {
  struct Case {
    unsigned rotation;
    Rect first, second;
  };
  // "aaaa bbbb" would need 90 dots, so the wrap comes after "aaaa". At 90 degrees a block offset
  // (dx, dy) lands at (80 - dy, 80 + dx): the first line's columns 20 to 60 become rows 100 to
  // 140, its rows 0 to 12 columns 68 to 80. At 180 both offsets are subtracted; at 270 it is (80 +
  // dy, 80 - dx).
  const Case cases[] = {
      {0, {100, 80, 140, 92}, {85, 92, 155, 104}},
      {90, {68, 100, 80, 140}, {56, 85, 68, 155}},
      {180, {20, 68, 60, 80}, {5, 56, 75, 68}},
      {270, {80, 20, 92, 60}, {92, 5, 104, 75}},
  };
  for (const auto& c : cases) {
    BlockDrawer drawer;
    std::string job = tspl_job(
        document(R"({"type":"text","id":"t","x":10,"y":10,"width":10,"content":"aaaa bbbb cc","fontFamily":"Fake Sans",)"
                 R"("align":"center","rotation":)" + std::to_string(c.rotation) + "}"),
        std::nullopt, drawer);
    auto image = rendered(job);
    for (const Rect& r : {c.first, c.second}) {
      for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) ASSERT_TRUE(image.at(x, y)) << c.rotation << " at " << x << "," << y;
      }
    }
    // The rectangles are solid and do not overlap, so a total of 480 + 840 = 1320 leaves no
    // printed dot outside them.
    EXPECT_EQ(black(image), 40 * 12 + 70 * 12) << c.rotation;
  }
}

TEST(TypefaceText, WhatLeavesTheLabelIsClipped) {
  BlockDrawer drawer;
  // 60 dots of text from x 280 on a label 320 dots wide; the second line from row 236 of 240.
  std::string job = tspl_job(
      document(R"({"type":"text","id":"t","x":35,"y":28,"content":"aaaaaa\nbbbbbb","fontFamily":"Fake Sans"})"),
      std::nullopt, drawer);
  auto image = rendered(job);
  // From x 280 to the edge at 320 there are 40 columns. Rows 224 to 240 hold all 12 rows of the
  // first line and the top 4 of the second, so 640 dots remain.
  EXPECT_EQ(black(image), 40 * (240 - 224));
  for (const auto& call : drawer.calls) EXPECT_EQ(call.text.size(), 6u);
}

TEST(TypefaceText, SizeInPointsAndStyleReachTheDrawer) {
  struct Case {
    const char* fields;
    double em;
    bool bold, italic;
  };
  // em is in dots: 72 points and 25.4 mm to the inch, 8 dots to the mm, so 10 pt is about 28.2
  // dots. No size given means 10 pt; 0 is raised to 1 pt and 100000 lowered to 1000 pt.
  const Case cases[] = {
      {"", 10 * 8 * 25.4 / 72, false, false},
      {R"(,"fontSizePt":12,"bold":true)", 12 * 8 * 25.4 / 72, true, false},
      {R"(,"fontSizePt":7.5,"italic":true)", 7.5 * 8 * 25.4 / 72, false, true},
      {R"(,"fontSizePt":0,"bold":true,"italic":true)", 1 * 8 * 25.4 / 72, true, true},
      {R"(,"fontSizePt":100000)", 1000 * 8 * 25.4 / 72, false, false},
  };
  for (const auto& c : cases) {
    BlockDrawer drawer;
    tspl_job(document(R"({"type":"text","id":"t","x":1,"y":1,"content":"A","fontFamily":"Fake Sans")" +
                              std::string(c.fields) + "}"),
                     std::nullopt, drawer);
    ASSERT_EQ(drawer.calls.size(), 1u) << c.fields;
    EXPECT_NEAR(drawer.calls[0].em, c.em, 1e-9) << c.fields;
    EXPECT_EQ(drawer.calls[0].face.family, "Fake Sans");
    EXPECT_EQ(drawer.calls[0].face.bold, c.bold) << c.fields;
    EXPECT_EQ(drawer.calls[0].face.italic, c.italic) << c.fields;
  }
}

TEST(TypefaceText, FamiliesNotInstalledAreNotedOnceInOrder) {
  BlockDrawer drawer;
  layout::CompileNotes notes;
  std::string job = tspl_job(
      document(R"({"type":"text","id":"a","x":1,"y":1,"content":"A","fontFamily":"Nope"},
                  {"type":"text","id":"b","x":1,"y":5,"content":"B","fontFamily":"Fake Sans"},
                  {"type":"text","id":"c","x":1,"y":9,"content":"C","fontFamily":"Other","bold":true},
                  {"type":"text","id":"d","x":1,"y":13,"content":"D","fontFamily":"Nope","italic":true})"),
      std::nullopt, drawer, &notes);
  // Families are noted by name, whatever the style: the second "Nope", in italic, adds nothing,
  // and the order is that of first use.
  EXPECT_EQ(notes.missing_fonts, (std::vector<std::string>{"Nope", "Other"}));
  EXPECT_TRUE(notes.missing_characters.empty());
  EXPECT_EQ(black(rendered(job)), 4 * 10 * 12) << "drawn all the same";
}

// The typeface fields change nothing for the printer's fonts.
TEST(TypefaceText, PrinterFontsKeepTheirBytes) {
  // fontSize "4" is written as font 3 doubled both ways. The second line keeps its x and moves
  // down although the text is turned by 90: each TEXT line turns about its own point, while a
  // typeface block turns as one.
  const std::string expected =
      "SIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\n"
      "TEXT 32,32,\"3\",90,2,2,\"Hi there\"\r\nTEXT 32,108,\"3\",90,2,2,\"x\"\r\nPRINT 1,1\r\n";
  const char* const extras[] = {
      "",
      R"(,"fontFamily":"printer")",
      R"(,"fontFamily":null,"fontSizePt":30,"italic":true,"align":"right")",
      R"(,"fontFamily":"printer","fontSizePt":30,"italic":true,"align":"center")",
  };
  for (const char* extra : extras) {
    BlockDrawer drawer;
    std::string job = tspl_job(document(R"({"type":"text","id":"t","x":4,"y":4,"width":20,"rotation":90,)"
                                                R"("content":"Hi there\nx","fontSize":"4")" +
                                                std::string(extra) + "}"),
                                       std::nullopt, drawer);
    EXPECT_EQ(job, expected) << extra;
    EXPECT_TRUE(drawer.calls.empty());
  }
}

// ---- the real drawer ------------------------------------------------------

// Columns and rows holding ink.
struct Extent {
  // Starts inside out, so the first inked dot sets all four sides. A line without ink keeps right
  // and bottom at -1.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Extent extent(const layout::DrawnLine& line) {
  Extent e;
  for (int y = 0; y < line.height; ++y) {
    for (int x = 0; x < line.width; ++x) {
      if (!line.at(x, y)) continue;
      e.left = std::min(e.left, line.left + x);
      e.right = std::max(e.right, line.left + x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
    }
  }
  return e;
}

// The mean inked column of rows [from, to).
double mean_column(const layout::DrawnLine& line, int from, int to) {
  double sum = 0;
  long n = 0;
  for (int y = from; y < to; ++y) {
    for (int x = 0; x < line.width; ++x) {
      if (line.at(x, y)) {
        sum += x;
        ++n;
      }
    }
  }
  return n ? sum / n : 0;
}

constexpr double kEm = 48;
const char* const kFaces[] = {"DejaVu Sans", "Work Sans"};

TEST(FontTextDrawerFaces, LineHeightIsTheHorizontalHeadersAtTheEm) {
  struct Case {
    const char* family;
    std::span<const unsigned char> font;
  };
  const Case cases[] = {{"DejaVu Sans", layout::bundled_font()}, {"Work Sans", layout::work_sans_regular()}};
  testing::FakeFonts no_fonts;
  layout::FontTextDrawer drawer(&no_fonts);
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const auto& c : cases) {
    FT_Face face = nullptr;
    // FreeType reads from this memory without copying it, so the bundled bytes have to outlive the
    // face.
    ASSERT_EQ(FT_New_Memory_Face(library, c.font.data(), static_cast<FT_Long>(c.font.size()), 0, &face), 0) << c.family;
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    ASSERT_NE(hhea, nullptr);
    const double scale = kEm / face->units_per_EM;
    // Descender is negative in font units, so subtracting it adds the depth below the baseline.
    // scale turns font units into dots at an em of kEm.
    const double height = (hhea->Ascender - hhea->Descender + hhea->Line_Gap) * scale;
    auto metrics = drawer.metrics({c.family}, kEm);
    EXPECT_TRUE(metrics.found) << c.family;
    EXPECT_NEAR(metrics.line_height, height, 1e-9) << c.family;
    EXPECT_NEAR(metrics.ascender, hhea->Ascender * scale, 1e-9) << c.family;
    auto line = drawer.draw("Ágy", layout::FaceChoice{c.family}, kEm, 0, 1000);
    EXPECT_EQ(line.height, std::lround(height)) << c.family;
    Extent e = extent(line);
    EXPECT_GE(e.top, 0);
    EXPECT_LT(e.bottom, line.height) << c.family << ": the descender stays inside the line";
    EXPECT_GT(e.bottom, std::lround(hhea->Ascender * scale)) << c.family << ": y reaches below the baseline";
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

TEST(FontTextDrawerFaces, BoldIsWiderAndItalicLeansRight) {
  testing::FakeFonts no_fonts;
  layout::FontTextDrawer drawer(&no_fonts);
  for (const char* family : kFaces) {
    const layout::FaceChoice regular{family}, bold{family, true}, italic{family, false, true};
    // Bold has to widen what measure() reports and not just the ink, because lines are laid out by
    // that width.
    EXPECT_GT(drawer.measure("Hello", bold, kEm), drawer.measure("Hello", regular, kEm) + 2) << family;
    Extent r = extent(drawer.draw("Hello", regular, kEm, 0, 1000));
    Extent b = extent(drawer.draw("Hello", bold, kEm, 0, 1000));
    EXPECT_GT(b.right - b.left, r.right - r.left + 2) << family;
    long ink_regular = 0, ink_bold = 0;
    for (auto d : drawer.draw("l", regular, kEm, 0, 1000).dots) ink_regular += d;
    // "l" is little more than one stem, so its ink follows the stem's thickness; bold must add
    // over a quarter.
    for (auto d : drawer.draw("l", bold, kEm, 0, 1000).dots) ink_bold += d;
    EXPECT_GT(ink_bold, ink_regular * 5 / 4) << family << ": a bold stem is thicker";

    // A straight stem: upright, its top and bottom sit over each other; in
    // italic the top is right of the bottom by about tan 12 degrees.
    for (const layout::FaceChoice& face : {regular, italic}) {
      layout::DrawnLine stem = drawer.draw("I", face, kEm, 0, 1000);
      Extent e = extent(stem);
      const int h = e.bottom - e.top + 1, quarter = h / 4;
      // Compares the top and bottom quarters, whose centres lie about three quarters of h apart.
      // With h 35, quarter is 8 and the centres are 27 rows apart; at tan 12 degrees, 0.21, the
      // top stands some 5.7 dots to the right, between the italic limits of 3.5 and 10.5.
      const double lean = mean_column(stem, e.top, e.top + quarter) - mean_column(stem, e.bottom + 1 - quarter, e.bottom + 1);
      if (face.italic) {
        EXPECT_GT(lean, 0.1 * h) << family;
        EXPECT_LT(lean, 0.3 * h) << family;
      } else {
        EXPECT_LE(std::abs(lean), 1.0) << family;
      }
    }
  }
}

TEST(FontTextDrawerFaces, CharactersTheFaceLacksComeFromTheBundledFace) {
  testing::FakeFonts no_fonts;
  layout::FontTextDrawer drawer(&no_fonts);
  // Work Sans comes in its latin part only.
  layout::DrawnLine in_work_sans = drawer.draw("Ж", layout::FaceChoice{"Work Sans"}, kEm, 0, 1000);
  layout::DrawnLine in_dejavu = drawer.draw("Ж", layout::FaceChoice{"DejaVu Sans"}, kEm, 0, 1000);
  EXPECT_TRUE(in_work_sans.missing.empty());
  // The two lines may differ in height and baseline, each taking them from its own family, so the
  // width of the ink is compared and not the dots.
  EXPECT_EQ(extent(in_work_sans).right - extent(in_work_sans).left, extent(in_dejavu).right - extent(in_dejavu).left);
  // Two blank lines would have equal widths as well; a blank line leaves right at -1, so this
  // rules them out.
  EXPECT_GT(extent(in_work_sans).right, 0);
  // What no font has is a box, and named.
  EXPECT_EQ(drawer.draw("a\u0378", layout::FaceChoice{"Work Sans"}, kEm, 0, 1000).missing, std::vector<std::string>{"\u0378"});
}

TEST(FontTextDrawerFaces, FamiliesComeFromTheSystemOrTheBundledFaceStandsIn) {
  const std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  ASSERT_TRUE(std::filesystem::exists(cjk)) << "fonts-wqy-microhei (scripts/setup.sh) is not installed";
  testing::FakeFonts fonts;
  fonts.faces["WenQuanYi Micro Hei"] = {{{cjk, 0}, false, false}};
  layout::FontTextDrawer drawer(&fonts);
  auto dots = [&](const layout::FaceChoice& face) { return drawer.draw("Ab 東", face, kEm, 0, 1000).dots; };

  EXPECT_FALSE(drawer.metrics({"No Such Face"}, kEm).found);
  EXPECT_EQ(dots({"No Such Face"}), dots({"DejaVu Sans"}));
  EXPECT_EQ(dots({"No Such Face", true}), dots({"DejaVu Sans", true}));

  EXPECT_TRUE(drawer.metrics({"wenquanyi micro hei"}, kEm).found) << "named case aside";
  EXPECT_NE(dots({"WenQuanYi Micro Hei"}), dots({"DejaVu Sans"}));
  EXPECT_TRUE(drawer.draw("Ab 東", {"WenQuanYi Micro Hei"}, kEm, 0, 1000).missing.empty());
  EXPECT_NE(dots({"Work Sans"}), dots({"DejaVu Sans"}));
  // The family has no bold face: it is made up.
  EXPECT_GT(drawer.measure("Ab", {"WenQuanYi Micro Hei", true}, kEm), drawer.measure("Ab", {"WenQuanYi Micro Hei"}, kEm));
}

}  // namespace
}  // namespace tarvik::tspl
