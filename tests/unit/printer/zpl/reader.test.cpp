/*
 * Renders short ZPL jobs with render_zpl_job and checks the dots, the label settings and the
 * diagnostics that come back. Jobs meant to be read without complaint go through only_label, which
 * turns each diagnostic into a test failure, so those tests also prove that the reader stayed
 * silent. The last test calls render_zpl_job itself because it expects diagnostics. Graphic field
 * data is also given straight to read_graphic_field, without a job around it, to compare its
 * encodings and its refusals.
 */
#include "printer/zpl/reader.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <string>

#include "printer/zpl/graphic_field.h"
#include "util/base64.h"

namespace tarvik::zpl {
namespace {

using raster::Bitmap;

// Relies on the bitmap holding one element per dot, with 1 for black, so the count is the black
// area in dots.
int black(const raster::Bitmap& image) { return static_cast<int>(std::count(image.dots.begin(), image.dots.end(), 1)); }

// Uses EXPECT and ADD_FAILURE because the ASSERT macros need a function that returns void. A job
// without labels gives back an empty ZplLabel, so front() is not reached on an empty list and the
// caller's own checks still run.
ZplLabel only_label(const std::string& job) {
  auto r = render_zpl_job(job);
  EXPECT_EQ(r.labels.size(), 1u) << job;
  for (const auto& d : r.diagnostics) ADD_FAILURE() << "byte " << d.position << ": " << d.message;
  return r.labels.empty() ? ZplLabel{} : r.labels.front();
}

TEST(ZplReader, FrameSizeCopiesAndCut) {
  // ^PR4 and ~SD15 are not looked at below; they are here because only_label fails if the reader
  // reports them.
  auto label = only_label("^XA^CI28^PW160^LL80^LH0,0^MNY^MMC^PR4~SD15^PQ3^XZ");
  EXPECT_EQ(label.image.width, 160);
  EXPECT_EQ(label.image.height, 80);
  EXPECT_EQ(label.copies, 3u);
  EXPECT_TRUE(label.cut);
  EXPECT_EQ(black(label.image), 0);
  EXPECT_FALSE(only_label("^XA^PW8^LL8^MMT^XZ").cut);
}

TEST(ZplReader, BoxesGrowInwardsAndLinesTakeTheirThickness) {
  struct Case {
    const char* field;
    int black;
    int x, y;  // a dot that must be black
    int wx, wy;  // and one that must stay white
  };
  // The first box covers 20 x 10 dots and its stroke of 2 leaves a white inside of 16 x 6, so 200
  // - 96 = 104 dots are black. With ^FT the point is the bottom left: a box 10 high at y 20 fills
  // rows 10 to 19, and row 20 stays white.
  const Case cases[] = {
      {"^FO10,10^GB20,10,2^FS", 20 * 10 - 16 * 6, 10, 10, 15, 15},
      {"^FO10,10^GB20,10,10^FS", 200, 29, 19, 30, 20},
      {"^FO0,5^GB50,0,3^FS", 150, 49, 7, 49, 8},    // a line: the height grows to the thickness
      {"^LH4,4^FO0,0^GB4,4,4^FS", 16, 4, 4, 3, 3},  // the label home moves every field
      {"^FT10,20^GB10,10,10^FS", 100, 10, 10, 10, 20},
  };
  for (const auto& c : cases) {
    auto label = only_label(std::string("^XA^PW60^LL40") + c.field + "^XZ");
    EXPECT_EQ(black(label.image), c.black) << c.field;
    EXPECT_TRUE(label.image.at(c.x, c.y)) << c.field;
    EXPECT_FALSE(label.image.at(c.wx, c.wy)) << c.field;
  }
}

TEST(ZplReader, ReversedFieldsTurnTheDotsUnderThemOver) {
  // The squares cover columns 0 to 19 and 10 to 29. The shared columns 10 to 19 turn white, which
  // leaves two strips of 10 x 20 dots, 400 in all.
  auto label = only_label("^XA^PW40^LL20^FO0,0^GB20,20,20^FS^FO10,0^FR^GB20,20,20^FS^XZ");
  EXPECT_TRUE(label.image.at(5, 5));
  EXPECT_FALSE(label.image.at(15, 5)) << "black under black turns white";
  EXPECT_TRUE(label.image.at(25, 5));
  EXPECT_EQ(black(label.image), 400);
}

TEST(ZplGraphicField, AsciiCompressionAndZ64ReadTheSameDots) {
  // Two rows of two bytes: F0 0F, then FF FF.
  struct Case {
    const char* name;
    std::string data;
  };
  std::string raw("\xF0\x0F\xFF\xFF", 4);
  // compressBound gives the largest size the result can have. compress then overwrites length with
  // the real size, and only that many bytes may go into the base64 text.
  std::vector<std::uint8_t> packed(compressBound(4));
  uLongf length = packed.size();
  ASSERT_EQ(compress(packed.data(), &length, reinterpret_cast<const Bytef*>(raw.data()), 4), Z_OK);
  std::string z64 = ":Z64:" + base64_encode(std::string(reinterpret_cast<char*>(packed.data()), length)) + ":0000";
  const Case cases[] = {
      {"plain hex", "F00FFFFF"},
      {"repeat counts", "FH0F\nJF"},  // H = two zeros, J = four Fs
      {"a row filled by !", "F00F!"},
      {"line ends between rows", "F00F\r\nFFFF"},
      {"z64", z64},
  };
  for (const auto& c : cases) {
    // The arguments are 4 bytes in total and 2 per row, which makes an image of 16 x 2 dots.
    auto image = read_graphic_field(c.data, 4, 2);
    ASSERT_TRUE(image) << c.name << ": " << image.error();
    std::string dots;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) dots += image->at(x, y) ? '1' : '0';
    }
    EXPECT_EQ(dots, "11110000000011111111111111111111") << c.name;
  }
  // The comma fills the rest of the row with zeros and the colon repeats the row above, so each of
  // the two rows has the 4 black dots of F0.
  auto repeated = read_graphic_field("F0,:", 4, 2);
  ASSERT_TRUE(repeated) << repeated.error();
  EXPECT_EQ(black(*repeated), 8) << "F0 00 twice";
  EXPECT_FALSE(read_graphic_field("F00FFF", 4, 2)) << "too few bytes";
  EXPECT_FALSE(read_graphic_field("F00FZFFF", 4, 2)) << "not hex";
  EXPECT_FALSE(read_graphic_field(":Z64:!!!!:0", 4, 2)) << "not base64";
  EXPECT_FALSE(read_graphic_field("FF", 3, 2)) << "rows that do not divide";
}

TEST(ZplReader, GraphicFieldsAreBlackWhereTheBitsAreSet) {
  // F0 0F gives 8 black dots and FF FF gives 16. Column 8 is the first bit of the row, column 12
  // the fifth, which is clear in F0, and column 23 the last.
  auto label = only_label("^XA^PW32^LL8^FO8,2^GFA,4,4,2,F00FFFFF^FS^XZ");
  EXPECT_EQ(black(label.image), 24);
  EXPECT_TRUE(label.image.at(8, 2));
  EXPECT_FALSE(label.image.at(12, 2));
  EXPECT_TRUE(label.image.at(23, 3));
}

TEST(ZplReader, FieldHexEscapesAreReadAsBytesNotCommands) {
  // Place and font are the same for each call, so two images are equal when the same characters
  // were drawn.
  auto text = [](const std::string& field) {
    return only_label("^XA^PW400^LL60^FO0,0^A0N,24,24" + field + "^FS^XZ").image;
  };
  EXPECT_EQ(text("^FH^FD_41_42"), text("^FDAB"));
  EXPECT_EQ(text("^FH#^FD#41#42"), text("^FDAB")) << "another indicator";
  EXPECT_EQ(text("^FD_41_42"), text("^FD_41_42")) << "without ^FH the text is drawn as it is";
  EXPECT_NE(text("^FD_41_42"), text("^FDAB"));
  // The escaped data decodes to A^B~C_, which has three more characters than ABC and so more ink.
  EXPECT_GT(black(text("^FH^FDA_5EB_7EC_5F")), black(text("^FDABC"))) << "the escaped ^, ~ and _ are drawn";
}

// All four bounds are inclusive. The starting values lie outside any image here, so the first
// black dot replaces them all; an image with no black dot keeps right and bottom at -1.
struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Extent extent_of(const raster::Bitmap& image) {
  Extent e;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!image.at(x, y)) continue;
      e.left = std::min(e.left, x), e.top = std::min(e.top, y);
      e.right = std::max(e.right, x), e.bottom = std::max(e.bottom, y);
    }
  }
  return e;
}

// ^FO places the turned field's top-left corner; ^FT the baseline's left end,
// about which the field turns.
TEST(ZplReader, TextTurnsAndLandsWhereItsOriginSays) {
  auto at = [](const std::string& field) {
    return extent_of(only_label("^XA^PW400^LL400" + field + "^FDABCD^FS^XZ").image);
  };
  Extent normal = at("^FO100,100^A0N,40,40");
  Extent right = at("^FO100,100^A0R,40,40");
  Extent inverted = at("^FO100,100^A0I,40,40");
  EXPECT_GE(normal.left, 100);
  EXPECT_GE(normal.top, 100);
  EXPECT_GT(normal.right - normal.left, normal.bottom - normal.top) << "a line of four letters is wide";
  EXPECT_GT(right.bottom - right.top, right.right - right.left) << "turned, it runs down";
  EXPECT_GE(right.left, 100);
  EXPECT_GE(right.top, 100);
  EXPECT_EQ(inverted.right - inverted.left, normal.right - normal.left);

  Extent typeset = at("^FT100,200^A0N,40,40");
  // The baseline is at y 200 and ABCD has no descenders, so the lowest ink can be at row 199 at
  // most.
  EXPECT_LE(typeset.bottom, 199) << "the baseline is the bottom of the text";
  EXPECT_GE(typeset.bottom, 180);
  EXPECT_GE(typeset.left, 100);
}

TEST(ZplReader, WhatItDoesNotReadIsReportedWithItsPosition) {
  struct Case {
    std::string job;
    std::size_t position;
    const char* message;
  };
  // A command that is not read is reported at its own first byte: ^XA, ^PW8 and ^LL8 take bytes 0
  // to 10, and ^FO0,0 six more, which puts ^BX at 17. Trouble with a field as a whole is reported
  // at the ^FO that opens it, at 11.
  const Case cases[] = {
      {"^XA^PW8^LL8^XG1^XZ", 11, "^XG is not read"},
      {"^XA^PW8^LL8^FO0,0^BXN,4,200^FDA^FS^XZ", 17, "^BX is not read"},
      {"^XA^CI0^PW8^LL8^XZ", 3, "^CI0: only ^CI28 (UTF-8) is read"},
      {"^XA^PW8^LL8^FO0,0^GB4,4,4,B,3^FS^XZ", 11, "^GB: rounded corners are drawn square"},
      {"^XA^PW8^LL8^FO0,0^BQN,2,4^FDbad^FS^XZ", 11, "^BQ: only field data \"LA,...\" (automatic input) or \"LM,Bnnnn...\" (bytes) is read"},
      {"^XA^PW8^LL8^FO0,0^BQN,2,4^FDMM,B0005abc^FS^XZ", 11, "^BQ: 0005 bytes announced, 3 given"},
      {"^XA^PW8^LL8^FO0,0^BEN,10,Y,N^FD12AB^FS^XZ", 11, ""},
      {"^XA^PW99999^LL8^XZ", 3, "^PW: parameter 1 must be 1 to 24000, not \"99999\""},
      {"^XA^PW8^LL8^FO0,0^GB4,4,4^XZ", 11, "a field without ^FS"},
      {"^FO0,0^XA^PW8^LL8^XZ", 0, "^FO outside a format"},
      {"^XA^PW8^LL8^FO9,0^GB4,4,4^FS^XZ", 11, "part of the field lies outside the label"},
  };
  for (const auto& c : cases) {
    auto r = render_zpl_job(c.job);
    // Stops before front() is called on an empty list. Only the first diagnostic is compared, so a
    // job may report more after it.
    ASSERT_FALSE(r.diagnostics.empty()) << c.job;
    EXPECT_EQ(r.diagnostics.front().position, c.position) << c.job;
    // A case with an empty message checks the position alone.
    if (*c.message) EXPECT_EQ(r.diagnostics.front().message, c.message) << c.job;
  }
}

}  // namespace
}  // namespace tarvik::zpl
