/*
 * Checks drawing elements at two levels: the exact job text they compile to, and the dots obtained
 * when that text is rendered again. Both paths wrap an element in a 40 x 30 mm label and compile
 * it without print options. The table compares the text between CLS and PRINT, while the later
 * tests count or probe dots in the bitmap. Positions are in millimetres in the JSON and in dots in
 * the job, at 8 dots per millimetre, so a 20 x 10 mm box covers 160 x 80 dots.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/tspl_job.h"
#include "label/document.h"
#include "printer/tspl/reader.h"

// Filled and rounded boxes, vertical lines and white-on-black text: the job
// lines they compile to, and the dots a printer makes of those lines.

namespace tarvik::tspl {
namespace {

using testing::tspl_job;

using json::Json;

// The argument is pasted between the brackets of the elements array, so it must be one JSON object
// or several separated by commas.
std::string drawing_lines(const std::string& elements) {
  auto doc = label::read_label_document(
      Json::parse(R"({"size":{"name":"","width":40,"height":30},"elements":[)" + elements + "]}"));
  if (!doc) {
    ADD_FAILURE() << doc.error();
    return {};
  }
  std::string job = tspl_job(*doc, std::nullopt);
  // The 5 is the length of CLS with its CR LF, so the result starts at the first drawing command.
  // It ends just before PRINT 1,1, the line a job without options closes with, which keeps setup
  // commands out of the expected strings.
  auto from = job.find("CLS\r\n") + 5;
  return job.substr(from, job.find("PRINT 1,1") - from);
}

struct ShapeCase {
  std::string name;
  std::string element;
  std::string expected;  // the drawing lines, CR LF ended
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// The table runs under the suite name Cases/Shapes, the plain tests further down under Shapes.
// Those do not use this fixture and have no GetParam.
class Shapes : public ::testing::TestWithParam<ShapeCase> {};

// The comparison is exact, so the order of commands, the spacing and every CR LF count.
TEST_P(Shapes, CompileToTheseLines) { EXPECT_EQ(drawing_lines(GetParam().element), GetParam().expected); }

// BOX takes two opposite corners and BAR a corner with a width and height: x 2, y 3, 20 x 10 mm
// gives BOX 16,24,176,104 but BAR 16,24,160,80. A radius of 30 mm would be 240 dots and is held to
// 40, half of the 80-dot side. The filled rounded box uses that same 40 as its border thickness,
// so opposite borders meet. For the turned reverse, 32 x 16 dots become 16 x 32 and lie left of
// the anchor, from 160 - 16 = 144.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shapes,
    ::testing::Values(
        ShapeCase{"box_without_new_keys_unchanged", R"({"type":"box","id":"b","x":2,"y":3,"width":20,"height":10})",
                  "BOX 16,24,176,104,4\r\n"},
        ShapeCase{"box_fill_false_and_radius_null_unchanged",
                  R"({"type":"box","id":"b","x":2,"y":3,"width":20,"height":10,"fill":false,"radius":null})",
                  "BOX 16,24,176,104,4\r\n"},
        ShapeCase{"filled_box_is_a_bar", R"({"type":"box","id":"b","x":2,"y":3,"width":20,"height":10,"fill":true})",
                  "BAR 16,24,160,80\r\n"},
        ShapeCase{"rounded_box_takes_the_radius_in_dots",
                  R"({"type":"box","id":"b","x":2,"y":3,"width":20,"height":10,"thickness":1,"radius":2})",
                  "BOX 16,24,176,104,2,16\r\n"},
        ShapeCase{"radius_at_most_half_the_shorter_side",
                  R"({"type":"box","id":"b","x":0,"y":0,"width":20,"height":10,"radius":30})",
                  "BOX 0,0,160,80,4,40\r\n"},
        ShapeCase{"negative_radius_is_square", R"({"type":"box","id":"b","x":0,"y":0,"width":20,"height":10,"radius":-2})",
                  "BOX 0,0,160,80,4\r\n"},
        ShapeCase{"filled_rounded_box_border_closes_it",
                  R"({"type":"box","id":"b","x":0,"y":0,"width":20,"height":10,"fill":true,"radius":3})",
                  "BOX 0,0,160,80,40,24\r\n"},
        ShapeCase{"vertical_line_runs_down", R"({"type":"line","id":"l","x":5,"y":2,"width":20,"thickness":2,"rotation":90})",
                  "BAR 40,16,4,160\r\n"},
        ShapeCase{"text_without_reverse_unchanged", R"({"type":"text","id":"t","x":1,"y":1,"content":"AB","fontSize":"3"})",
                  "TEXT 8,8,\"3\",0,1,1,\"AB\"\r\n"},
        // The box is 10 x 5 mm; the three lines of font 3 take 24 + 2 x 30 dots, more than its height.
        ShapeCase{"reverse_turns_over_the_box_grown_to_the_lines",
                  R"({"type":"text","id":"t","x":1,"y":1,"content":"AB\nC\nD","fontSize":"3","width":10,"height":5,"reverse":true})",
                  "TEXT 8,8,\"3\",0,1,1,\"AB\"\r\nTEXT 8,38,\"3\",0,1,1,\"C\"\r\nTEXT 8,68,\"3\",0,1,1,\"D\"\r\n"
                  "REVERSE 8,8,80,84\r\n"},
        ShapeCase{"reverse_of_a_long_line_covers_it",
                  R"({"type":"text","id":"t","x":0,"y":0,"content":"ABCDEFGHIJ","fontSize":"1","width":5,"height":3,"reverse":true})",
                  "TEXT 0,0,\"1\",0,1,1,\"ABCDEFGHIJ\"\r\nREVERSE 0,0,80,24\r\n"},
        ShapeCase{"reverse_turns_with_the_text",
                  R"({"type":"text","id":"t","x":20,"y":2,"content":"A","fontSize":"1","width":4,"height":2,"reverse":true,"rotation":90})",
                  "TEXT 160,16,\"1\",90,1,1,\"A\"\r\nREVERSE 144,16,16,32\r\n"}),
    [](const auto& info) { return info.param.name; });

// Runs the whole way from JSON through the job text to a bitmap. Any diagnostic from the reader
// fails the test, so a command it complains about cannot go unnoticed just because the dots happen
// to match.
raster::Bitmap printed(const std::string& elements) {
  auto doc = label::read_label_document(
      Json::parse(R"({"size":{"name":"","width":40,"height":30},"elements":[)" + elements + "]}"));
  EXPECT_TRUE(doc.ok());
  auto result = tspl::render_tspl_job(tspl_job(*doc, std::nullopt));
  for (const auto& d : result.diagnostics) ADD_FAILURE() << "line " << d.line << ": " << d.message;
  EXPECT_EQ(result.labels.size(), 1u);
  return result.labels.empty() ? raster::Bitmap{} : result.labels[0].image;
}

// The right and bottom bounds are excluded, so a solid area counts (x1 - x0) * (y1 - y0) dots and
// the corners of a BOX command can be passed as they stand.
long black_in(const raster::Bitmap& image, int x0, int y0, int x1, int y1) {
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += image.at(x, y) ? 1 : 0;
  return n;
}

TEST(Shapes, FilledBoxPrintsSolid) {
  auto image = printed(R"({"type":"box","id":"b","x":2,"y":3,"width":20,"height":10,"fill":true})");
  EXPECT_EQ(black_in(image, 16, 24, 176, 104), 160 * 80);
  // The same total over the whole image proves that nothing is printed outside the box.
  EXPECT_EQ(black_in(image, 0, 0, image.width, image.height), 160 * 80);
}

TEST(Shapes, RoundedBoxLeavesItsCornersWhiteAndKeepsItsSides) {
  // The radius is 24 dots and the border 2. On the diagonal the arc's outer edge lies near 24 - 24
  // / 1.414, about 7, so (3, 3) is still outside it and the 5 to 8 window below catches it. The
  // bottom side is probed at 79, the last row of an 80-dot box.
  auto image = printed(R"({"type":"box","id":"b","x":0,"y":0,"width":20,"height":10,"thickness":1,"radius":3})");
  EXPECT_FALSE(image.at(0, 0)) << "the corner is cut";
  EXPECT_FALSE(image.at(3, 3));
  EXPECT_TRUE(image.at(80, 0)) << "the top side";
  EXPECT_TRUE(image.at(80, 79)) << "the bottom side";
  EXPECT_TRUE(image.at(0, 40)) << "the left side";
  EXPECT_FALSE(image.at(80, 40)) << "hollow";
  // The arc: somewhere on the corner's diagonal a dot is black.
  EXPECT_GT(black_in(image, 5, 5, 9, 9), 0);
}

TEST(Shapes, FilledRoundedBoxIsSolidButItsCorners) {
  auto image = printed(R"({"type":"box","id":"b","x":0,"y":0,"width":20,"height":10,"fill":true,"radius":3})");
  EXPECT_FALSE(image.at(0, 0));
  EXPECT_FALSE(image.at(159, 79));
  // The 24-dot corners take up x 0 to 23 and 136 to 159, leaving 112 full columns between them.
  EXPECT_EQ(black_in(image, 24, 0, 136, 80), 112 * 80) << "between the corners every dot is black";
}

TEST(Shapes, VerticalLinePrintsDown) {
  // The element's width becomes its length downwards: 20 mm is 160 dots, from y 16 to 176.
  // Thickness 2 makes it 4 dots wide, starting at x 40.
  auto image = printed(R"({"type":"line","id":"l","x":5,"y":2,"width":20,"thickness":2,"rotation":90})");
  EXPECT_EQ(black_in(image, 40, 16, 44, 176), 4 * 160);
  EXPECT_EQ(black_in(image, 0, 0, image.width, image.height), 4 * 160);
}

TEST(Shapes, ReversedTextIsWhiteOnABlackBox) {
  // The object is left without its closing brace so that both variants extend the same text and
  // differ only in the reverse key.
  const std::string plain = R"({"type":"text","id":"t","x":1,"y":1,"content":"HI","fontSize":"3","width":10,"height":4)";
  auto normal = printed(plain + "}");
  auto reversed = printed(plain + R"(,"reverse":true})");
  // 10 x 4 mm box at (8, 8): every dot of it is the opposite of the plain text's.
  long ink = black_in(normal, 8, 8, 88, 40);
  // Without any ink in the plain print, a solid black box would satisfy the checks that follow.
  ASSERT_GT(ink, 0);
  EXPECT_EQ(black_in(reversed, 8, 8, 88, 40), 80 * 32 - ink);
  for (int y = 8; y < 40; ++y)
    for (int x = 8; x < 88; ++x) ASSERT_NE(normal.at(x, y), reversed.at(x, y)) << x << "," << y;
  EXPECT_EQ(black_in(reversed, 0, 0, reversed.width, reversed.height), 80 * 32 - ink) << "nothing outside the box";
}

}  // namespace
}  // namespace tarvik::tspl
