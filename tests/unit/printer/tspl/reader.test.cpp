/*
 * Checks the renderer that turns the text of a print job into label images, by building small
 * jobs, rendering them and measuring the black dots. Each result carries the printed labels and a
 * list of diagnostics with line numbers, and most tests look at both, since a skipped line has to
 * be reported while the rest still prints. The helpers join lines into a job, find the area and
 * number of black dots, and flatten the diagnostics into one string. Tables of cases cover
 * geometry, refused lines and bar widths; the later tests cover bitmap data, label sizes, damaged
 * jobs and the PNG form of an image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "printer/tspl/line_reader.h"
#include "raster/png.h"
#include "printer/tspl/reader.h"

namespace tarvik::tspl::render {
namespace {

using namespace std::string_literals;

// Lines as the printer receives them, each ended by CR LF.
std::string job(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

struct Box {
  int x0, y0, x1, y1;  // black dots span [x0, x1) x [y0, y1)
  // EXPECT_EQ needs the comparison, and the stream operator below lets a failure print the corners
  // as numbers.
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

Box black_bounds(const raster::Bitmap& image) {
  // The box starts inside out, with its start at the far corner and its end at 0,0, so the first
  // black dot replaces all four values. For "BAR 8,4,16,3" the dot at 8,4 gives [8,4)-(9,5), and
  // the last one stretches it to [8,4)-(24,7). An image without black dots returns the starting
  // box, which equals no real area.
  Box b{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!image.at(x, y)) continue;
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    }
  }
  return b;
}

// The bitmap keeps one element per dot, with 1 for black, so counting the ones counts the dots.
long black_count(const raster::Bitmap& image) { return std::count(image.dots.begin(), image.dots.end(), 1); }

// An empty string means there were no diagnostics. Comparing the whole string also catches a
// message too many or one in the wrong order.
std::string messages(const std::vector<Diagnostic>& diagnostics) {
  std::string out;
  for (const auto& d : diagnostics) out += "line " + std::to_string(d.line) + ": " + d.message + "\n";
  return out;
}

// Where the dots land: an 80 x 40 dot label (10 x 5 mm) with one drawing line.
struct GeometryCase {
  // Also used as the name of the gtest case, so it must be unique within the suite and made of
  // letters, digits and underscores.
  std::string name;
  std::vector<std::string> setup;  // lines between SIZE and CLS
  std::string draw;
  // Example: font 1 has cells of 8 x 12 dots, so at 40,20 the hollow box covers x 41 to 46 and y
  // 21 to 30, written as {41, 21, 47, 31}. Turned by 90 degrees, the cell is 12 wide and 8 high
  // and lies left of the point, from x 28 to 40, which gives {29, 21, 39, 27}.
  Box bounds;
  // Example: the outline in a font 1 cell is 6 x 10 dots and one dot thick, so it has 2 x 6 + 2 x
  // 10 - 4 = 28 dots. Multipliers 2 and 3 make each of them 2 x 3 dots, hence 28 * 6. The 40 x 20
  // box with a line of 3 dots leaves a white middle of 34 x 14.
  long count;  // -1: not pinned (a QR symbol's mask is the encoder's choice)
  std::string diagnostic;  // empty: none
};

// gtest finds this function through the argument's type, so it has to stay in the same namespace
// as the struct. It makes a failure show the case name in place of raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class Geometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(Geometry, BlackDotsFillExactlyTheExpectedArea) {
  const auto& c = GetParam();
  // At 8 dots per millimetre the label is 80 x 40 dots. The turned cases follow from that: with
  // DIRECTION 1 a bar of 4 x 2 at the origin ends up at 80 - 4 = 76 and 40 - 2 = 38.
  std::vector<std::string> lines = {"SIZE 10 mm,5 mm"};
  lines.insert(lines.end(), c.setup.begin(), c.setup.end());
  lines.insert(lines.end(), {"CLS", c.draw, "PRINT 1,1"});
  auto result = render_tspl_job(job(lines));

  ASSERT_EQ(result.labels.size(), 1u);
  const raster::Bitmap& image = result.labels[0].image;
  EXPECT_EQ(image.width, 80);
  EXPECT_EQ(image.height, 40);
  EXPECT_EQ(black_bounds(image), c.bounds);
  // The bounds alone would accept a filled area in place of an outline; the count tells them
  // apart.
  if (c.count >= 0) EXPECT_EQ(black_count(image), c.count);
  EXPECT_EQ(messages(result.diagnostics), c.diagnostic);
}

// A byte outside ASCII draws the cell's hollow box: dots 1 .. cell-2 of the
// cell, which shows exactly where a cell lands however it is turned.
INSTANTIATE_TEST_SUITE_P(
    Cases, Geometry,
    ::testing::Values(
        GeometryCase{"bar", {}, "BAR 8,4,16,3", {8, 4, 24, 7}, 48, ""},
        GeometryCase{"box_outline_inside_its_corners", {}, "BOX 10,10,50,30,3", {10, 10, 50, 30}, 40 * 20 - 34 * 14, ""},
        GeometryCase{"box_thicker_than_half_is_solid", {}, "BOX 0,0,10,6,4", {0, 0, 10, 6}, 60, ""},
        GeometryCase{"reference_moves_the_origin", {"REFERENCE 5,6"}, "BAR 0,0,4,4", {5, 6, 9, 10}, 16, ""},
        GeometryCase{"direction_1_turns_the_label", {"DIRECTION 1,0"}, "BAR 0,0,4,2", {76, 38, 80, 40}, 8, ""},
        GeometryCase{"mirror_flips_left_to_right", {"DIRECTION 0,1"}, "BAR 0,0,4,2", {76, 0, 80, 2}, 8, ""},
        GeometryCase{"text_cell_unturned", {}, "TEXT 40,20,\"1\",0,1,1,\"\xC3\"", {41, 21, 47, 31}, 28,
                     "line 3: TEXT: bytes outside printable ASCII drawn as boxes; the printer prints them from its "
                     "code page\n"},
        GeometryCase{"text_cell_multiplied", {}, "TEXT 0,0,\"1\",0,2,3,\"\xC3\"", {2, 3, 14, 33}, 28 * 6,
                     "line 3: TEXT: bytes outside printable ASCII drawn as boxes; the printer prints them from its "
                     "code page\n"},
        GeometryCase{"text_turned_90_hangs_left_of_the_point", {}, "TEXT 40,20,\"1\",90,1,1,\"\xC3\"",
                     {29, 21, 39, 27}, 28,
                     "line 3: TEXT: bytes outside printable ASCII drawn as boxes; the printer prints them from its "
                     "code page\n"},
        GeometryCase{"text_turned_180_ends_at_the_point", {}, "TEXT 40,20,\"1\",180,1,1,\"\xC3\"", {33, 9, 39, 19},
                     28,
                     "line 3: TEXT: bytes outside printable ASCII drawn as boxes; the printer prints them from its "
                     "code page\n"},
        GeometryCase{"text_turned_270_rises_from_the_point", {}, "TEXT 40,20,\"1\",270,1,1,\"\xC3\"",
                     {41, 13, 51, 19}, 28,
                     "line 3: TEXT: bytes outside printable ASCII drawn as boxes; the printer prints them from its "
                     "code page\n"},
        GeometryCase{"two_characters_two_cells", {}, "TEXT 0,0,\"2\",0,1,1,\"\xC3\xA9\"", {1, 1, 23, 19},
                     2 * (2 * 10 + 2 * 16),
                     "line 3: TEXT: bytes outside printable ASCII drawn as boxes; the printer prints them from its "
                     "code page\n"},
        GeometryCase{"clipped_at_the_edge", {}, "BAR 70,0,20,2", {70, 0, 80, 2}, 20,
                     "line 3: BAR: drawn partly outside the label\n"},
        GeometryCase{"qr_symbol_cell_width", {}, "QRCODE 2,2,L,1,A,0,M2,\"1\"", {2, 2, 23, 23}, -1, ""}),
    [](const auto& info) { return info.param.name; });

// The limits hold for any letter shape that fits its cell. For font 1 the black must end beyond x
// = 8 but not beyond 16, must not go below row 12, and must be at least 6 dots high.
TEST(Renderer, BuiltInFontCellsAdvanceByTheirWidthAndStayInTheirHeight) {
  // Five fonts: 8x12, 12x20, 16x24, 24x32, 32x48 dot cells. "HH" spans two cells
  // with the glyphs inside.
  struct Cell {
    const char* font;
    int w, h;
  };
  for (const Cell& c : {Cell{"1", 8, 12}, Cell{"2", 12, 20}, Cell{"3", 16, 24}, Cell{"4", 24, 32}, Cell{"5", 32, 48}}) {
    auto result = render_tspl_job(job({"SIZE 20 mm,10 mm", "CLS",
                                       std::string("TEXT 0,0,\"") + c.font + "\",0,1,1,\"HH\"", "PRINT 1"}));
    ASSERT_EQ(result.labels.size(), 1u) << c.font;
    Box b = black_bounds(result.labels[0].image);
    EXPECT_GE(b.x0, 0) << c.font;
    EXPECT_LE(b.x1, 2 * c.w) << c.font;
    EXPECT_GT(b.x1, c.w) << "second glyph in the second cell, font " << c.font;
    EXPECT_LE(b.y1, c.h) << c.font;
    EXPECT_GE(b.y1 - b.y0, c.h / 2) << "glyphs fill a good part of the cell, font " << c.font;
    EXPECT_TRUE(result.diagnostics.empty()) << messages(result.diagnostics);
  }
}

// Lines the renderer does not understand are reported with their number and
// skipped; the rest of the job still prints.
struct DiagnosticCase {
  std::string name;
  std::string line;  // line 3, after SIZE and CLS
  // The full text of the diagnostics, with the closing line end, so a second message for the same
  // line would also fail the case.
  std::string expected;
};

void PrintTo(const DiagnosticCase& c, std::ostream* os) { *os << c.name; }

class Diagnostics : public ::testing::TestWithParam<DiagnosticCase> {};

TEST_P(Diagnostics, ReportsTheLineAndPrintsTheRest) {
  const auto& c = GetParam();
  // The BAR after the tested line covers dot 0,0. It shows that an unclosed quote or a broken
  // header costs its own line and does not swallow the next one.
  auto result = render_tspl_job(job({"SIZE 10 mm,5 mm", "CLS", c.line, "BAR 0,0,2,2", "PRINT 1"}));
  EXPECT_EQ(messages(result.diagnostics), c.expected);
  ASSERT_EQ(result.labels.size(), 1u);
  EXPECT_TRUE(result.labels[0].image.at(0, 0)) << "the line after it still draws";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Diagnostics,
    ::testing::Values(
        DiagnosticCase{"unknown_command", "PUTBMP 0,0,\"LOGO.BMP\"", "line 3: unknown command \"PUTBMP\"; skipped\n"},
        DiagnosticCase{"bitmap_header_not_numbers", "BITMAP 0,0,A,1,0,x",
                       "line 3: BITMAP: the header is not x,y,width,height,mode followed by the data; skipped\n"},
        DiagnosticCase{"bitmap_mode_unknown", "BITMAP 0,0,1,1,3,\xFF",
                       "line 3: BITMAP: mode 3 is not 0, 1 or 2; skipped\n"},
        DiagnosticCase{"qr_model_1", "QRCODE 0,0,M,2,A,0,M1,\"A1\"",
                       "line 3: QRCODE: model 1 symbols are not drawn; skipped\n"},
        DiagnosticCase{"unknown_set", "SET PEEL ON", "line 3: unknown command \"SET PEEL\"; skipped\n"},
        DiagnosticCase{"garbage_bytes", "\x01\xFFZZ", "line 3: unknown command \"\\x01\\xFFZZ\"; skipped\n"},
        DiagnosticCase{"lower_case_is_not_guessed", "bar 0,0,2,2", "line 3: unknown command \"bar\"; skipped\n"},
        DiagnosticCase{"too_few_arguments", "BAR 1,2,3", "line 3: BAR: takes 4 arguments, got 3; skipped\n"},
        DiagnosticCase{"not_a_number", "BAR 1,x,3,4",
                       "line 3: BAR: argument 2 \"x\" is not a whole number; skipped\n"},
        DiagnosticCase{"unclosed_quote", "TEXT 0,0,\"2\",0,1,1,\"open",
                       "line 3: a quoted argument is not closed; line skipped\n"},
        DiagnosticCase{"text_after_quote", "TEXT 0,0,\"2\",0,1,1,\"a\"b",
                       "line 3: text follows a closing quote; line skipped\n"},
        DiagnosticCase{"truetype_font", "TEXT 0,0,\"ROMAN.TTF\",0,12,12,\"A\"",
                       "line 3: TEXT: font \"ROMAN.TTF\" is not one of the built-in fonts 1 to 5; skipped\n"},
        DiagnosticCase{"odd_rotation", "TEXT 0,0,\"2\",45,1,1,\"A\"",
                       "line 3: TEXT: rotation 45 is not 0, 90, 180 or 270; skipped\n"},
        DiagnosticCase{"multiplier_zero", "TEXT 0,0,\"2\",0,0,1,\"A\"", "line 3: TEXT: multipliers must be 1 to 10; skipped\n"},
        DiagnosticCase{"unknown_barcode_type", "BARCODE 0,0,\"MSI\",20,0,0,2,4,\"1\"",
                       "line 3: BARCODE: type \"MSI\" is not drawn by the renderer; skipped\n"},
        DiagnosticCase{"qr_manual_mode", "QRCODE 0,0,M,2,M,0,\"A1\"",
                       "line 3: QRCODE: only the automatic mode A is drawn; skipped\n"},
        DiagnosticCase{"qr_bad_level", "QRCODE 0,0,X,2,A,0,\"A1\"",
                       "line 3: QRCODE: error correction \"X\" is not L, M, Q or H; skipped\n"},
        DiagnosticCase{"box_backwards", "BOX 10,10,5,20,1", "line 3: BOX: the end lies before the start; skipped\n"},
        DiagnosticCase{"cut_before_any_label", "CUT", "line 3: CUT: nothing printed to cut after\n"},
        DiagnosticCase{"size_far_too_large", "SIZE 99999 mm,10 mm",
                       "line 3: SIZE: 799992 x 80 dots is beyond what the renderer draws (1 to 4096 x 1 to 16384); "
                       "skipped\n"}),
    [](const auto& info) { return info.param.name; });

// Only the beginning of the message is compared here; the reasons that follow the colon are
// spelled out in the table of barcode contents below.
TEST(Renderer, BarcodeContentTheSymbologyRefusesIsReportedWithTheEncodersReason) {
  auto result = render_tspl_job(job({"SIZE 10 mm,5 mm", "CLS", "BARCODE 0,0,\"EAN13\",20,1,0,2,4,\"ABC\"", "PRINT 1"}));
  ASSERT_EQ(result.diagnostics.size(), 1u);
  EXPECT_EQ(result.diagnostics[0].line, 3);
  EXPECT_TRUE(result.diagnostics[0].message.starts_with("BARCODE: \"ABC\" cannot be encoded: "))
      << result.diagnostics[0].message;
  EXPECT_EQ(black_count(result.labels.at(0).image), 0);
}

// Printers know interleaved 2 of 5 as "25" and Codabar as "CODA" only: like a
// printer, the renderer skips the other names.
TEST(Renderer, BarcodeNamesPrintersDoNotKnowAreSkipped) {
  // Both contents would be valid, with an even number of digits and with start and stop letters,
  // so the name is the only ground for skipping the line.
  auto result = render_tspl_job(job({"SIZE 40 mm,20 mm", "CLS", "BARCODE 0,0,\"ITF25\",40,0,0,2,4,\"123456\"",
                                     "BARCODE 0,60,\"CODABAR\",40,0,0,2,4,\"A123B\"", "PRINT 1"}));
  EXPECT_EQ(messages(result.diagnostics),
            "line 3: BARCODE: type \"ITF25\" is not drawn by the renderer; skipped\n"
            "line 4: BARCODE: type \"CODABAR\" is not drawn by the renderer; skipped\n");
  ASSERT_EQ(result.labels.size(), 1u);
  EXPECT_EQ(black_count(result.labels[0].image), 0);
}

// What a printer cannot encode is reported with its line and skipped; what it
// can is drawn. The designer and the print dialog use the same rules.
TEST(Renderer, BarcodeContentAPrinterCannotEncodeIsReportedAndSkipped) {
  struct Case {
    const char* type;
    std::string content;
    const char* reason;  // nullptr: drawn
  };
  // The EAN and UPC rows come with and without their last digit, the check digit, and with one
  // digit too few or too many. For "CODA" the start and stop letters may be lower case and may be
  // left out together, but "A123" has just one of them and "AB" has nothing between them.
  const Case cases[] = {
      {"EAN13", "400638133393", nullptr},
      {"EAN13", "4006381333931", nullptr},
      {"EAN13", "40063813339", "EAN-13 takes 12 or 13 digits"},
      {"EAN13", "40063813339A", "EAN-13 takes 12 or 13 digits"},
      {"EAN8", "9638507", nullptr},
      {"EAN8", "96385074", nullptr},
      {"EAN8", "963850745", "EAN-8 takes 7 or 8 digits"},
      {"UPCA", "03600029145", nullptr},
      {"UPCA", "036000291452", nullptr},
      {"UPCA", "0360002914", "UPC-A takes 11 or 12 digits"},
      {"25", "123456", nullptr},
      {"25", "12345", "interleaved 2 of 5 takes an even number of digits"},
      {"25", "12345A", "interleaved 2 of 5 takes an even number of digits"},
      {"CODA", "123456", nullptr},
      {"CODA", "A12-34$:/.+56B", nullptr},
      {"CODA", "c123d", nullptr},
      {"CODA", "A123", "Codabar takes start and stop letters A to D at both ends or neither"},
      {"CODA", "12E3", "Codabar takes 0-9 - $ : / . + between its start and stop letters"},
      {"CODA", "AB", "Codabar takes 0-9 - $ : / . + between its start and stop letters"},
      {"39", "CODE 39 $%+", nullptr},
      {"39", "abc~", nullptr},
      {"39", "caf\xC3\xA9", "Code 39 takes printable ASCII only"},
      {"128", "anything \xC3\xA9 at all", nullptr},
      {"128", "", "empty content"},
      {"39", "", "empty content"},
  };
  for (const auto& c : cases) {
    std::string line = std::string("BARCODE 0,0,\"") + c.type + "\",40,0,0,2,4,\"" + c.content + "\"";
    // The label is 800 x 80 dots, wide enough for every content in the table and higher than the
    // 40 dots of bars, so a drawn row cannot pick up a message about reaching outside the label.
    auto result = render_tspl_job(job({"SIZE 100 mm,10 mm", "CLS", line, "PRINT 1"}));
    ASSERT_EQ(result.labels.size(), 1u);
    if (!c.reason) {
      EXPECT_EQ(messages(result.diagnostics), "") << c.type << " " << c.content;
      EXPECT_GT(black_count(result.labels[0].image), 0) << c.type << " " << c.content;
    } else {
      // The content goes through printable(), because the message shows it in that form: the two
      // bytes after "caf" lie outside ASCII and would not match if copied raw.
      EXPECT_EQ(messages(result.diagnostics), "line 3: BARCODE: \"" + printable(c.content) + "\" cannot be encoded: " +
                                                  c.reason + "; skipped\n")
          << c.type << " " << c.content;
      EXPECT_EQ(black_count(result.labels[0].image), 0) << c.type << " " << c.content;
    }
  }
}

// The line gives no M1 or M2 after the rotation. The symbol is still drawn, so this message is a
// note and does not end in "skipped", unlike the one for an explicit M1.
TEST(Renderer, QrCodeWithoutModelIsDrawnAsModel2WithANote) {
  auto result = render_tspl_job(job({"SIZE 10 mm,10 mm", "CLS", "QRCODE 0,0,M,2,A,0,\"A1\"", "PRINT 1"}));
  EXPECT_EQ(messages(result.diagnostics), "line 3: QRCODE: no model given: printers take model 1; drawn as model 2\n");
  ASSERT_EQ(result.labels.size(), 1u);
  EXPECT_GT(black_count(result.labels[0].image), 0);
}

// A symbol far larger than the label (bars 10 dots per module, 16 000 dots
// high) draws what reaches the label, exactly as on a large label, cut.
TEST(Renderer, ABarcodeLargerThanTheLabelDrawsOnlyWhatReachesIt) {
  const std::string content(60, '7');
  for (const char* rotation : {"0", "90", "180", "270"}) {
    // Each turn gets a starting point from which the symbol runs across the 80 x 40 dot label:
    // unturned it grows right and down from 8,8, at 90 down and left from 72,8, at 180 left and up
    // from 72,32, and at 270 up and right from 8,32. A point in the wrong corner would leave the
    // label blank and fail the count below.
    const bool at_far_corner = std::string(rotation) == "180";
    std::string at = std::string(rotation) == "0" ? "8,8" : std::string(rotation) == "90" ? "72,8"
                                                        : at_far_corner                   ? "72,32"
                                                                                          : "8,32";
    std::string line = "BARCODE " + at + ",\"128\",16000,1," + rotation + ",10,10,\"" + content + "\"";
    auto small = render_tspl_job(job({"SIZE 10 mm,5 mm", "CLS", line, "PRINT 1"}));
    ASSERT_EQ(small.labels.size(), 1u);
    EXPECT_EQ(messages(small.diagnostics), "line 3: BARCODE: drawn partly outside the label\n") << rotation;
    EXPECT_GT(black_count(small.labels[0].image), 0) << rotation;
  }
  // The same dots as the top-left corner of a label that holds more of it.
  std::string line = "BARCODE 8,8,\"128\",16000,1,0,10,10,\"" + content + "\"";
  auto small = render_tspl_job(job({"SIZE 10 mm,5 mm", "CLS", line, "PRINT 1"}));
  // This label is 1600 x 800 dots, so the bars still run off its lower edge, but its top-left 80 x
  // 40 dots are well inside and can serve as the reference.
  auto large = render_tspl_job(job({"SIZE 200 mm,100 mm", "CLS", line, "PRINT 1"}));
  ASSERT_EQ(small.labels.size(), 1u);
  ASSERT_EQ(large.labels.size(), 1u);
  for (int y = 0; y < 40; ++y) {
    // ASSERT stops at the first dot that differs, where EXPECT could report up to 3200 failures.
    for (int x = 0; x < 80; ++x) ASSERT_EQ(small.labels[0].image.at(x, y), large.labels[0].image.at(x, y)) << x << "," << y;
  }
}

// No line end is added, because the data may hold such bytes itself; the caller puts one after the
// data.
std::string bitmap_line(const std::string& header, const std::string& data) { return "BITMAP " + header + "," + data; }

// BITMAP: W bytes by H rows, leftmost dot in the high bit, 0 prints a dot;
// mode 0 overwrites, 1 adds the dots (OR), 2 turns them over (XOR). Its data
// may hold any byte, line ends included.
TEST(Renderer, BitmapModesAndBinaryData) {
  // Two rows of 16 dots over a BAR of 8 x 2 dots at (4, 0):
  //   row 0: 0x0A = 0000 1010 -> dots at 0-3, 5, 7;  0x0D = 0000 1101 -> dots at 8-11, 14
  //   row 1: 0xFF -> none;  0x00 -> dots at 8-15
  const std::string data = "\x0A\x0D\xFF\x00"s;
  struct Case {
    int mode;
    std::vector<int> row0, row1;  // black columns of rows 0 and 1, within 0..15
  };
  // The bar covers columns 4 to 11 in both rows. Mode 0 clears the dots the data leaves white, so
  // row 0 loses columns 4 and 6. Mode 1 keeps both sets, which fills 0 to 11. Mode 2 drops the
  // columns black in both: in row 0 these are 5, 7 and 8 to 11, which leaves 0 to 4, 6 and 14.
  const Case cases[] = {
      {0, {0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 14}, {8, 9, 10, 11, 12, 13, 14, 15}},
      {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14}, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {2, {0, 1, 2, 3, 4, 6, 14}, {4, 5, 6, 7, 12, 13, 14, 15}},
  };
  for (const auto& c : cases) {
    for (const char* eol : {"\r\n", "\n"}) {
      // The first two data bytes are LF and CR, so a reader that split the job into lines first
      // would cut the bitmap apart. The s suffix on the data keeps its last byte, a zero, without
      // which the 2 x 2 header would find 3 bytes where it asks for 4. The final BAR checks that
      // reading resumes at the right place after either line end.
      std::string text = "SIZE 4 mm,1 mm\r\nCLS\r\nBAR 4,0,8,2\r\n" +
                         bitmap_line("0,0,2,2," + std::to_string(c.mode), data) + eol + "BAR 20,6,1,1\r\nPRINT 1\r\n";
      auto result = render_tspl_job(text);
      EXPECT_EQ(messages(result.diagnostics), "") << c.mode;
      ASSERT_EQ(result.labels.size(), 1u);
      const raster::Bitmap& image = result.labels[0].image;
      for (int row = 0; row < 2; ++row) {
        const auto& expected = row == 0 ? c.row0 : c.row1;
        for (int x = 0; x < 16; ++x) {
          bool black = std::find(expected.begin(), expected.end(), x) != expected.end();
          EXPECT_EQ(image.at(x, row), black) << "mode " << c.mode << " row " << row << " x " << x;
        }
      }
      EXPECT_TRUE(image.at(20, 6)) << "the line after the data still draws";
    }
  }
}

TEST(Renderer, BitmapDataRunsToItsLengthWhateverItHolds) {
  // The data is the bytes of "\r\nPRINT 1\r\n" and more: none of it is a command.
  const std::string data = "\r\nPRINT 1\r\n\n\n"s;
  // The data is 13 bytes long, so the header asks for 1 byte by 13 rows, which fits the 16 x 16
  // dot label. Were the PRINT inside the data carried out, there would be two labels instead of
  // one.
  auto result = render_tspl_job("SIZE 2 mm,2 mm\r\nCLS\r\n" + bitmap_line("0,0,1," + std::to_string(data.size()) + ",1", data) +
                                "\r\nPRINT 1\r\n");
  EXPECT_EQ(messages(result.diagnostics), "");
  EXPECT_EQ(result.labels.size(), 1u);
  // Cut short by the end of the job: reported, nothing guessed.
  auto cut = render_tspl_job("SIZE 2 mm,2 mm\r\nCLS\r\n" + bitmap_line("0,0,2,8,1", "\xFF\n\xFF"));
  // The header asks for 2 bytes by 8 rows = 16, and the job ends after 3.
  EXPECT_EQ(messages(cut.diagnostics), "line 3: BITMAP: 3 data bytes of 16: the job ends early; skipped\n");
  // Clipped to the label, and said so.
  auto outside = render_tspl_job("SIZE 1 mm,1 mm\r\nCLS\r\n" + bitmap_line("4,4,1,8,1", std::string(8, '\0')) +
                                 "\r\nPRINT 1\r\n");
  EXPECT_EQ(messages(outside.diagnostics), "line 3: BITMAP: drawn partly outside the label\n");
  ASSERT_EQ(outside.labels.size(), 1u);
  // The label is 8 x 8 dots and the bitmap, also 8 x 8, starts at 4,4. Zero bits print, so all of
  // it is black and a 4 x 4 corner remains.
  EXPECT_EQ(black_count(outside.labels[0].image), 4 * 4);
}

// Black runs along one row of the bars, in dots.
std::vector<int> bar_runs(const raster::Bitmap& image, int row) {
  // Walks the row once and closes a run at each white dot that follows a black one. The white gaps
  // are not returned, so the tests say nothing about their widths.
  std::vector<int> runs;
  int run = 0;
  for (int x = 0; x < image.width; ++x) {
    if (image.at(x, row)) {
      ++run;
    } else if (run) {
      runs.push_back(run);
      run = 0;
    }
  }
  // A bar that touches the right edge has no white dot after it and would otherwise be lost.
  if (run) runs.push_back(run);
  return runs;
}

struct BarWidthCase {
  std::string name;
  std::string line;
  // For types with narrow and wide bars these are the last two numbers before the content, as in
  // 2,5. For the module types they are multiples of the first number, so a module of 3 gives 3, 6,
  // 9 and 12.
  std::vector<int> allowed;  // every black run is one of these widths
};

void PrintTo(const BarWidthCase& c, std::ostream* os) { *os << c.name; }

class BarWidths : public ::testing::TestWithParam<BarWidthCase> {};

TEST_P(BarWidths, BarsAreMadeOfTheNarrowAndWideWidthsOfTheJob) {
  const auto& c = GetParam();
  auto result = render_tspl_job(job({"SIZE 100 mm,20 mm", "CLS", c.line, "PRINT 1"}));
  ASSERT_EQ(result.labels.size(), 1u) << messages(result.diagnostics);
  // Row 10 lies within the 40 dots of bars that start at the top, and these jobs ask for no
  // readable line, so each run in the row is a bar.
  auto runs = bar_runs(result.labels[0].image, 10);
  // Guards the loop below, which would pass without checking anything if the row were blank.
  ASSERT_GT(runs.size(), 10u);
  std::vector<int> seen;
  for (int r : runs) {
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), r), c.allowed.end()) << "run of " << r << " dots";
    // Collects the different widths. Without the check on their number, a symbol drawn with narrow
    // bars alone would pass, since each run would still be an allowed width.
    if (std::find(seen.begin(), seen.end(), r) == seen.end()) seen.push_back(r);
  }
  EXPECT_GE(seen.size(), 2u) << "both widths occur";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BarWidths,
    ::testing::Values(BarWidthCase{"code39_narrow_2_wide_5", "BARCODE 0,0,\"39\",40,0,0,2,5,\"ABC123\"", {2, 5}},
                      BarWidthCase{"itf_narrow_3_wide_7", "BARCODE 0,0,\"25\",40,0,0,3,7,\"123456\"", {3, 7}},
                      BarWidthCase{"codabar_narrow_1_wide_3", "BARCODE 0,0,\"CODA\",40,0,0,1,3,\"A123B\"", {1, 3}},
                      // Module symbologies: bars of 1 to 4 modules of `narrow` dots; wide plays no part.
                      BarWidthCase{"code128_module_3", "BARCODE 0,0,\"128\",40,0,0,3,9,\"TARVIK\"", {3, 6, 9, 12}},
                      BarWidthCase{"ean13_module_2", "BARCODE 0,0,\"EAN13\",40,0,0,2,4,\"400638133393\"",
                                   {2, 4, 6, 8}}),
    [](const auto& info) { return info.param.name; });

// The two jobs differ only in the value after the height, 0 or 1, which turns the readable line
// on. The bars run from row 8 to 8 + 50 = 58, so black below that row belongs to the text.
TEST(Renderer, BarcodeHeightAndHumanReadableLine) {
  auto bars_only = render_tspl_job(job({"SIZE 60 mm,20 mm", "CLS", "BARCODE 8,8,\"128\",50,0,0,2,4,\"AB\"", "PRINT 1"}));
  auto readable = render_tspl_job(job({"SIZE 60 mm,20 mm", "CLS", "BARCODE 8,8,\"128\",50,1,0,2,4,\"AB\"", "PRINT 1"}));
  Box bars = black_bounds(bars_only.labels.at(0).image);
  EXPECT_EQ(bars.y0, 8);
  EXPECT_EQ(bars.y1, 58) << "50 dots of bars";
  EXPECT_EQ(bars.x0, 8);
  // Code 128 "AB": start, 2 characters, check, stop = 4 x 11 + 13 modules.
  EXPECT_EQ(bars.x1 - bars.x0, (4 * 11 + 13) * 2);
  Box with_text = black_bounds(readable.labels.at(0).image);
  EXPECT_GT(with_text.y1, 58 + 2) << "the line sits under the bars";
  EXPECT_LE(with_text.y1, 58 + 2 + 20) << "in the 20-dot cell of font 2";
}

// The order of the lines decides the cuts. CUT marks the label printed just before it, while SET
// CUTTER ON acts on what follows, so the second label stays uncut and the fed one is cut.
TEST(Renderer, PrintAndFeedMakeOneImageEachWithCopiesAndCuts) {
  auto result = render_tspl_job(job({"SIZE 10 mm,5 mm", "CLS", "BAR 0,0,4,4", "PRINT 2,3", "CUT",
                                     "BAR 10,0,4,4",  // no CLS: the first bar stays in the buffer
                                     "PRINT 1", "SET CUTTER ON", "FORMFEED"}));
  EXPECT_TRUE(result.diagnostics.empty()) << messages(result.diagnostics);
  ASSERT_EQ(result.labels.size(), 3u);
  // PRINT 2,3 means 2 sets of 3 copies, 6 in all, kept as a number on a single image.
  EXPECT_EQ(result.labels[0].copies, 6u);
  EXPECT_TRUE(result.labels[0].cut);
  EXPECT_EQ(result.labels[0].line, 4);
  EXPECT_EQ(black_count(result.labels[0].image), 16);
  EXPECT_EQ(result.labels[1].copies, 1u);
  EXPECT_FALSE(result.labels[1].cut);
  // Two bars of 16 dots: printing does not clear the buffer, so only a CLS would have removed the
  // first one.
  EXPECT_EQ(black_count(result.labels[1].image), 32);
  EXPECT_TRUE(result.labels[2].fed);
  EXPECT_TRUE(result.labels[2].cut);
  // FORMFEED gives a blank image at the label's full size, although the buffer still holds both
  // bars.
  EXPECT_EQ(black_count(result.labels[2].image), 0);
  EXPECT_EQ(result.labels[2].image.width, 80);
}

TEST(Renderer, SizeInInchesDotsAndMillimetres) {
  struct Case {
    const char* size;
    int w, h;
  };
  // Millimetres count 8 dots each and are rounded to the nearest dot: 101.6 x 8 = 812.8 gives 813,
  // and 152.4 x 8 = 1219.2 gives 1219. Numbers without a unit are inches, so 4,6 comes to the same
  // size, and dots are taken as they are.
  for (const Case& c : {Case{"SIZE 58 mm,40 mm", 464, 320}, Case{"SIZE 101.6 mm,152.4 mm", 813, 1219},
                        Case{"SIZE 4,6", 813, 1219}, Case{"SIZE 300 dot,200 dot", 300, 200}}) {
    auto result = render_tspl_job(job({c.size, "CLS", "PRINT 1"}));
    ASSERT_EQ(result.labels.size(), 1u) << c.size << messages(result.diagnostics);
    EXPECT_EQ(result.labels[0].image.width, c.w) << c.size;
    EXPECT_EQ(result.labels[0].image.height, c.h) << c.size;
  }
}

TEST(Renderer, PrintWithoutSizeAssumesFourBySixAndSaysSo) {
  auto result = render_tspl_job("CLS\r\nPRINT 1\r\n");
  EXPECT_EQ(messages(result.diagnostics), "line 1: no SIZE before this line; the label is taken as 4 x 6 inches\n");
  ASSERT_EQ(result.labels.size(), 1u);
  EXPECT_EQ(result.labels[0].image.width, default_label_width);
}

TEST(Renderer, QuoteEscapeAndCommasInsideQuotes) {
  // Inside quotes, \["] stands for one quote character and a comma does not separate arguments.
  // The text therefore stays a single seventh argument, with the escapes resolved and the outer
  // quotes removed.
  auto line = read_job_line("TEXT 1,2,\"3\",0,1,1,\"a \\[\"]b\\[\"], c\"");
  ASSERT_TRUE(line.ok()) << line.error();
  EXPECT_EQ(line->command, "TEXT");
  ASSERT_EQ(line->arguments.size(), 7u);
  EXPECT_EQ(line->arguments[6].text, "a \"b\", c");
  // The flag keeps a quoted argument apart from a bare one after its quotes are gone from the
  // text.
  EXPECT_TRUE(line->arguments[6].quoted);
  EXPECT_EQ(line->arguments[0].text, "1");
}

TEST(Renderer, TruncatedAndGarbageJobsNeverCrashAndSayWhatTheySkipped) {
  std::string full = job({"SIZE 58 mm,40 mm", "CLS", "TEXT 10,10,\"3\",0,1,1,\"Hello\"",
                          "BARCODE 10,50,\"128\",40,1,0,2,4,\"ABC\"", "QRCODE 200,10,M,4,A,0,\"https://tarvik.com\"",
                          "BOX 1,1,400,300,3", "PRINT 1,1"});
  // Every prefix is tried, from the empty job to the complete one, so the cut falls inside each
  // command name, number and quoted text in turn. PRINT is the last line, so no prefix can give
  // more than one label.
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    auto result = render_tspl_job(full.substr(0, cut));
    EXPECT_LE(result.labels.size(), 1u);
  }
  std::string noise;
  // The fixed start value makes the noise the same on each run, so a failure can be repeated.
  // Unsigned arithmetic wraps without undefined behaviour, and the bytes come from bit 16 upwards
  // because the low bits of such a generator repeat after short periods.
  unsigned state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    noise.push_back(static_cast<char>(state >> 16));
  }
  auto result = render_tspl_job(noise);
  EXPECT_FALSE(result.diagnostics.empty());
}

// A line far longer than any label (drawn whole, a million cells of font 5 at
// 10 x 10 would take 150 GB) draws the cells that reach the label and no more.
TEST(Renderer, OnlyTheCharactersThatReachTheLabelAreDrawn) {
  // One cell of font 5 at 10 x 10 is 320 x 480 dots, larger than the whole 80 x 40 label. Its
  // outline begins 10 dots inside the cell, so unturned from 40,20 it starts at 50,30 and still
  // leaves black on the label.
  const std::string cells(1'000'000, '\xC3');
  for (const char* rotation : {"0", "90", "180", "270"}) {
    auto result = render_tspl_job(job({"SIZE 10 mm,5 mm", "CLS",
                                       std::string("TEXT 40,20,\"5\",") + rotation + ",10,10,\"" + cells + "\"",
                                       "PRINT 1"}));
    ASSERT_EQ(result.labels.size(), 1u) << rotation;
    EXPECT_GT(black_count(result.labels[0].image), 0) << rotation;
    // Each message appears once for the line, however many characters it concerns.
    EXPECT_EQ(messages(result.diagnostics),
              "line 3: TEXT: bytes outside printable ASCII drawn as boxes; the printer prints them from its code "
              "page\nline 3: TEXT: drawn partly outside the label\n")
        << rotation;
  }
  // Turned towards the label from a point beyond it, the cells further along
  // the line come back onto it: the same dots as without the cells that miss.
  struct Case {
    // Two lines that must give the same image: one starts outside the label, the other at its edge
    // with the missing cells left off.
    std::string far, near;
  };
  // Cells of font 1 advance by 8 dots. At 180 degrees from x = 96 the first two of 12 cells cover
  // 80 to 96, beyond the 80 dot width, and the other 10 match the line that starts at 80. At 270
  // degrees from y = 56 the first two of 7 lie below row 40, and the other 5 match the line from
  // 40.
  const Case cases[] = {
      {"TEXT 96,20,\"1\",180,1,1,\"" + std::string(12, '\xC3') + "\"",
       "TEXT 80,20,\"1\",180,1,1,\"" + std::string(10, '\xC3') + "\""},
      {"TEXT 20,56,\"1\",270,1,1,\"" + std::string(7, '\xC3') + "\"",
       "TEXT 20,40,\"1\",270,1,1,\"" + std::string(5, '\xC3') + "\""},
  };
  for (const auto& c : cases) {
    auto far = render_tspl_job(job({"SIZE 10 mm,5 mm", "CLS", c.far, "PRINT 1"}));
    auto near = render_tspl_job(job({"SIZE 10 mm,5 mm", "CLS", c.near, "PRINT 1"}));
    ASSERT_EQ(far.labels.size(), 1u);
    ASSERT_EQ(near.labels.size(), 1u);
    // Two blank images would also be equal, so one of them has to show black first.
    EXPECT_GT(black_count(near.labels[0].image), 0);
    EXPECT_TRUE(far.labels[0].image == near.labels[0].image) << c.far;
  }
}

TEST(Png, OneBitImageRoundTripsDotForDot) {
  // 13 dots do not fill whole bytes, so each packed row ends in padding bits. The dots at both far
  // corners show that neither the padding nor the row order shifts anything.
  raster::Bitmap image(13, 7);
  image.set(0, 0);
  image.set(12, 6);
  image.set(5, 3);
  std::string png = raster::encode_png(image);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Byte 24 is the bit depth: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4
  // each for width and height come before it.
  EXPECT_EQ(static_cast<unsigned char>(png[24]), 1) << "bit depth 1";
  auto back = raster::decode_png(png);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, image);
  EXPECT_FALSE(raster::decode_png("not a png").ok());
  // A file cut in half has to be refused as a whole and must not come back as a partly filled
  // image.
  EXPECT_FALSE(raster::decode_png(png.substr(0, png.size() / 2)).ok());
}

}  // namespace
}  // namespace tarvik::tspl::render
