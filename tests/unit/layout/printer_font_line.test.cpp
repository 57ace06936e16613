// Printer-font lines beyond ASCII keep the printer font's look: drawn from the
// glyphs the renderer draws the built-in fonts with, one cell a character, so
// that they line up with the TEXT lines around them; bold thickens them as it
// thickens a TEXT line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/read.h"
#include "support/tspl_job.h"
#include "label/document.h"
#include "raster/bitmap.h"
#include "printer/tspl/reader.h"

namespace tarvik::tspl {
namespace {

using testing::tspl_job;

using json::Json;

// The printed label of one text element at the label's top-left corner.
raster::Bitmap printed(const std::string& content, const std::string& more = "") {
  const std::string document = R"({"size":{"name":"","width":100,"height":20},"elements":[{"type":"text","id":"t","x":0,"y":0,"content":)" +
                               Json(content).dump() + more + "}]}";
  auto doc = label::read_label_document(Json::parse(document));
  EXPECT_TRUE(doc.ok());
  if (!doc) return {};
  auto result = tspl::render_tspl_job(tspl_job(*doc, std::nullopt));
  EXPECT_EQ(result.labels.size(), 1u);
  EXPECT_TRUE(result.diagnostics.empty()) << result.diagnostics.front().message;
  return result.labels.empty() ? raster::Bitmap{} : result.labels.front().image;
}

bool same_columns(const raster::Bitmap& a, const raster::Bitmap& b, int from, int to) {
  for (int y = 0; y < a.height; ++y) {
    for (int x = from; x < to; ++x) {
      if (a.at(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

long ink(const raster::Bitmap& image, int from, int to) {
  long n = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = from; x < to; ++x) n += image.at(x, y);
  }
  return n;
}

struct FontCase {
  std::string font_size;
  int advance;  // cell width times the multiplier, dots
};

TEST(PrinterFontLine, CharactersBeyondAsciiTakeTheCellsOfTheirNeighbours) {
  // Font 1 to 5 as the compiler picks them: cells 8, 12 and 16 wide, font 3 and 4 doubled.
  const std::vector<FontCase> fonts = {{"1", 8}, {"2", 12}, {"3", 16}, {"4", 32}, {"5", 48}};
  for (const auto& f : fonts) {
    const std::string size = R"(,"fontSize":")" + f.font_size + "\"";
    for (const std::string middle : {"Ä", "Ж", "Ω", "ł", "€"}) {
      // "A?C" prints as TEXT; "A" + middle + "C" as a BITMAP drawn here.
      const raster::Bitmap ascii = printed("A?C", size);
      const raster::Bitmap other = printed("A" + middle + "C", size);
      const int a = f.advance;
      EXPECT_TRUE(same_columns(ascii, other, 0, a)) << f.font_size << " " << middle << ": the A is the TEXT line's A";
      EXPECT_TRUE(same_columns(ascii, other, 2 * a, 3 * a))
          << f.font_size << " " << middle << ": the C stands one advance after " << middle;
      EXPECT_GT(ink(other, a, 2 * a), 0) << f.font_size << " " << middle << " is drawn in its own cell";
      EXPECT_EQ(ink(other, 3 * a, other.width), 0) << f.font_size << " " << middle;
    }
  }
}

TEST(PrinterFontLine, CharactersTheGlyphsLackComeFromTheFallbackFace) {
  // The bundled face has no CJK: a box stands in, in the face's own advance, and the line goes on after it.
  const raster::Bitmap line = printed("A東C", R"(,"fontSize":"3")");
  const raster::Bitmap ascii = printed("A", R"(,"fontSize":"3")");
  EXPECT_TRUE(same_columns(ascii, line, 0, 16));
  EXPECT_GT(ink(line, 16, line.width), 0);
}

TEST(PrinterFontLine, ACombiningMarkStaysWithItsCharacter) {
  // "e" and U+0301 are drawn together by the fallback face, not as a cell and a mark after it.
  const raster::Bitmap combined = printed("Ae\u0301C", R"(,"fontSize":"3")");
  const raster::Bitmap cells = printed("AeC", R"(,"fontSize":"3")");
  EXPECT_TRUE(same_columns(cells, combined, 0, 16)) << "the A keeps its cell";
  EXPECT_FALSE(same_columns(cells, combined, 16, 32)) << "the e carries its accent";
  EXPECT_GT(ink(combined, 16, 24), 0);
}

// Every dot of the bold line is a dot of the plain one or of the plain one a
// dot to the left, and every one of those is printed.
void expect_emboldened(const raster::Bitmap& plain, const raster::Bitmap& bold, const std::string& what) {
  ASSERT_EQ(plain.width, bold.width);
  long extra = 0;
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      const bool expected = plain.at(x, y) || (x > 0 && plain.at(x - 1, y));
      ASSERT_EQ(bold.at(x, y), expected) << what << " at " << x << "," << y;
      extra += bold.at(x, y) && !plain.at(x, y);
    }
  }
  EXPECT_GT(extra, 0) << what;
}

TEST(PrinterFontLine, BoldDrawsTheLineAgainOneDotToTheRight) {
  for (const std::string font : {"1", "3", "4"}) {
    for (const std::string content : {"Bold 42", "Grüße Ελλάδα Привет"}) {
      const std::string size = R"(,"fontSize":")" + font + "\"";
      expect_emboldened(printed(content, size), printed(content, size + R"(,"bold":true)"), content + " in " + font);
    }
  }
}

}  // namespace
}  // namespace tarvik::tspl
