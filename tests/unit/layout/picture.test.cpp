// Pictures on labels: area averaging, grey, threshold and diffusion, invert,
// turning and clipping, the pictures that are refused, and the commands that
// show them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/dispatcher.h"
#include "support/tspl_job.h"
#include "label/document.h"
#include "layout/picture.h"
#include "raster/png.h"
#include "printer/tspl/reader.h"
#include "support/fake_platform.h"
#include "util/base64.h"

// The test writes its JPEG pictures with stb's writer (the decoder's sibling).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace tarvik::tspl {
namespace {

using testing::tspl_job;

using json::Json;

// Builds an opaque grey picture from `greys`, listed row by row from the top. Nothing checks the
// count, so a caller must pass exactly width * height values, each within 0 to 255, or the cast
// wraps it. With alpha 255 the compositing over white leaves each grey as given.
platform::RgbaImage grey_picture(int width, int height, const std::vector<int>& greys) {
  platform::RgbaImage out{width, height, {}};
  for (int g : greys) {
    auto v = static_cast<std::uint8_t>(g);
    out.pixels.insert(out.pixels.end(), {v, v, v, 255});
  }
  return out;
}

// Always writes the base64 form. The percent-encoded and malformed addresses in the tests are
// spelled out by hand instead.
std::string data_url(const std::string& mime, std::string_view bytes) {
  return "data:" + mime + ";base64," + base64_encode(bytes);
}

// A 1-bit PNG of `rows` ('X' black, anything else white).
std::string png_of(const std::vector<std::string>& rows) {
  // The size comes from the first row, so `rows` must not be empty and no row may be shorter than
  // the first. Dots that are not 'X' stay unset, which is white.
  raster::Bitmap b(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (rows[y][x] == 'X') b.set(x, y);
  return raster::encode_png(b);
}

// Appends the low byte first, as BMP headers need: 70 becomes the bytes 70, 0, 0, 0. PNG wants the
// opposite order, which is why png_header_claiming has its own helper.
void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
// The same low-byte-first order in two bytes, shared by the GIF and BMP writers.
void put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v));
  s.push_back(static_cast<char>(v >> 8));
}

// A GIF of `rows` ('X' black, anything else white) with four palette entries.
// Its LZW data starts the table afresh after every two pixels, so each code
// stays three bits wide and no compression is needed to write it.
std::string gif_of(const std::vector<std::string>& rows) {
  // As in png_of, the first row sets the width. A row of another length would put more or fewer
  // pixels in the data than the header promises.
  const int width = static_cast<int>(rows.front().size());
  const int height = static_cast<int>(rows.size());
  std::string s = "GIF89a";
  put16(s, static_cast<std::uint16_t>(width));
  put16(s, static_cast<std::uint16_t>(height));
  // The explicit length keeps the zero bytes. Built from the bare literal, the string would end at
  // the first of them and every later field would shift.
  s += std::string("\x91\x00\x00", 3);  // global palette of 4 colours
  // The order of the entries matters: the loop below writes 1 for 'X' and 0 for anything else, so
  // entry 0 has to be white and entry 1 black. The other two are never used by a pixel.
  s += std::string("\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80\xFF\x00\x00", 12);
  s.push_back(',');
  put16(s, 0);
  put16(s, 0);
  put16(s, static_cast<std::uint16_t>(width));
  put16(s, static_cast<std::uint16_t>(height));
  s.push_back('\0');
  s.push_back('\x02');  // minimum code size: clear is 4, end is 5
  std::vector<int> codes;
  int pixel = 0;
  for (const auto& row : rows) {
    for (char c : row) {
      // The count runs on across row ends, because GIF data is one stream of pixels. Nine pixels
      // get a clear code before pixels 0, 2, 4, 6 and 8, so with the end code there are 5 + 9 + 1
      // = 15 codes.
      if (pixel++ % 2 == 0) codes.push_back(4);
      codes.push_back(c == 'X' ? 1 : 0);
    }
  }
  codes.push_back(5);
  std::string data;
  std::uint32_t bits = 0;
  int count = 0;
  for (int code : codes) {
    // Codes are packed from the lowest bit up. For "XX" the codes 4, 1, 1 give 4 + 8 + 64 = 76 in
    // nine bits: byte 76 goes out and one bit stays for the next code.
    bits |= static_cast<std::uint32_t>(code) << count;
    count += 3;
    while (count >= 8) {
      data.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  }
  // Writes out the last, partly filled byte. Fifteen codes are 45 bits, so five whole bytes have
  // gone out and five bits, which hold the end code, are still waiting here.
  if (count > 0) data.push_back(static_cast<char>(bits & 0xFF));
  // GIF data travels in blocks led by a one-byte length, so no block can hold more than 255 bytes.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    std::string block = data.substr(at, 255);
    s.push_back(static_cast<char>(block.size()));
    s += block;
  }
  // A block of length zero ends the picture data. It must come after the last block and before the
  // closing semicolon.
  s.push_back('\0');
  s.push_back(';');
  return s;
}

// A JPEG (quality 95) of `rows`, 8 x 8 pixels for each character: 'X' black,
// anything else white. Whole blocks of one colour come back from the decoder
// close to their colour.
std::string jpeg_of(const std::vector<std::string>& rows) {
  const int width = static_cast<int>(rows.front().size()) * 8;
  const int height = static_cast<int>(rows.size()) * 8;
  // One byte for each pixel, to match the single component passed to the writer below.
  std::vector<unsigned char> grey(static_cast<std::size_t>(width * height));
  // Dividing by 8 spreads each character over a whole 8 x 8 block, so no JPEG block mixes two
  // colours: pixels 8 to 15 of a line all read character 1.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) grey[y * width + x] = rows[y / 8][x / 8] == 'X' ? 0 : 255;
  std::string out;
  // The writer may hand over its output in several pieces, so the callback appends. It captures
  // nothing, as a plain function pointer is needed, and reaches `out` through the context
  // argument.
  stbi_write_jpg_to_func(
      [](void* context, void* bytes, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(bytes), size); },
      &out, width, height, 1, grey.data(), 95);
  return out;
}

// A 24-bit BMP (rows stored bottom up, each padded to four bytes).
std::string bmp_of(int width, int height, const std::vector<std::array<std::uint8_t, 3>>& rgb_top_down) {
  // Rounds the bytes of a row up to a multiple of four. Two pixels take 6 bytes, and (6 + 3) & ~3
  // = 8; forty pixels take 120, which stays 120.
  const int row = (width * 3 + 3) & ~3;
  std::string s = "BM";
  // Size of the whole file: 54 bytes of headers and then the padded rows, so a 2 x 2 picture comes
  // to 54 + 8 * 2 = 70.
  put32(s, 54 + row * height);
  put32(s, 0);
  // Where the pixels begin, counted from the start of the file. It has to change if a header field
  // is added or dropped.
  put32(s, 54);
  put32(s, 40);
  put32(s, width);
  put32(s, height);
  put16(s, 1);
  put16(s, 24);
  put32(s, 0);
  put32(s, row * height);
  put32(s, 2835);
  put32(s, 2835);
  put32(s, 0);
  put32(s, 0);
  // The input runs from the top down and a BMP with a positive height from the bottom up, so the
  // last row is written first.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const auto& p = rgb_top_down[y * width + x];
      // BMP keeps each pixel as blue, green, red, so the three values go out in reverse.
      s.push_back(static_cast<char>(p[2]));
      s.push_back(static_cast<char>(p[1]));
      s.push_back(static_cast<char>(p[0]));
    }
    // Fills the row up to the multiple of four worked out above: two bytes for a width of 2, none
    // for a width of 40.
    s.append(static_cast<std::size_t>(row - width * 3), '\0');
  }
  return s;
}

// The signature and header of a PNG that claims width x height (RGBA), no pixels.
std::string png_header_claiming(std::uint32_t width, std::uint32_t height) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // PNG numbers are written high byte first, the reverse of put32.
  auto be = [&s](std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The length of the header chunk counts only its data: two sizes of 4 bytes and the 5 bytes
  // after them. The chunk name and checksum are not included.
  be(13);
  s += "IHDR";
  be(width);
  be(height);
  s += std::string("\x08\x06\x00\x00\x00", 5);
  // Fills the checksum field with zeros instead of working it out. The cases that use this header
  // expect to be refused for the claimed size, before any pixels are needed.
  be(0);
  return s;
}

// Places and sizes are given in dots and divided by 8, because the document holds millimetres and
// the label has 8 dots to each. `extra` must begin with a comma, since it follows the last field
// directly. The id is always "logo", and the closing brace comes last, which the SVG test relies
// on to add a field.
std::string image_json(const std::string& data, double x_dots, double y_dots, double w_dots, double h_dots,
                       const std::string& extra = "") {
  return R"({"type":"image","id":"logo","x":)" + json::format_float(x_dots / 8) + R"(,"y":)" +
         json::format_float(y_dots / 8) + R"(,"width":)" + json::format_float(w_dots / 8) + R"(,"height":)" +
         json::format_float(h_dots / 8) + R"(,"data":)" + Json(data).dump() + extra + "}";
}

// Wraps the elements, given as comma-separated JSON objects, in a label of 10 x 10 mm (80 x 80
// dots) unless told otherwise.
label::LabelDocument document(const std::string& elements, double width_mm = 10, double height_mm = 10) {
  auto doc = label::read_label_document(Json::parse(R"({"size":{"name":"","width":)" + json::format_float(width_mm) +
                                             R"(,"height":)" + json::format_float(height_mm) + R"(},"elements":[)" +
                                             elements + "]}"));
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one. On failure the test goes on with an empty document.
  EXPECT_TRUE(doc.ok()) << doc.error();
  return doc.ok() ? *doc : label::LabelDocument{};
}

// Pairs are (x, y) from the top-left corner. Comparing sets makes a failure list the very dots
// that differ.
std::set<std::pair<int, int>> black_dots(const raster::Bitmap& image) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y)) out.insert({x, y});
  return out;
}

// The label the job prints. A BITMAP is whole bytes wide: cut at the label's
// right edge, its last byte may reach past it, which the renderer notes.
raster::Bitmap printed(const std::string& job, bool cut_at_right_edge = false) {
  // Reads the job back through the TSPL renderer, so tests compare what would be printed rather
  // than the bytes of the commands. Any diagnostic fails the test, apart from the one that the
  // caller allows.
  auto rendered = tspl::render_tspl_job(job);
  EXPECT_EQ(rendered.labels.size(), 1u);
  for (const auto& d : rendered.diagnostics) {
    // Matched by its full text, so a change to the renderer's wording makes the clipping test
    // fail.
    if (cut_at_right_edge && d.message == "BITMAP: drawn partly outside the label") continue;
    ADD_FAILURE() << d.line << ": " << d.message;
  }
  return rendered.labels.empty() ? raster::Bitmap{} : rendered.labels.front().image;
}

// Collects each BITMAP command up to and including its fifth comma, for instance "BITMAP
// 10,20,1,2,1,": x, y, width in bytes, height in dots and mode. The picture's bytes after it are
// left out. Every match must have five commas after it, as the scan stops at nothing else.
std::vector<std::string> bitmap_headers(const std::string& job) {
  std::vector<std::string> out;
  for (std::size_t at = 0; (at = job.find("BITMAP ", at)) != std::string::npos; at += 7) {
    std::size_t end = at;
    for (int commas = 0; commas < 5; ++end)
      if (job[end] == ',') ++commas;
    out.push_back(job.substr(at, end - at));
  }
  return out;
}

// ---- area averaging and grey --------------------------------------------------

struct ScaleCase {
  const char* name;
  platform::RgbaImage picture;
  int width, height;
  // Row by row, so dot (i, j) is entry j * width + i.
  std::vector<double> means;  // expected mean grey per target dot, worked out by hand
};

// Each target dot's mean is pinned from both sides: just above it the dot
// prints, just below it does not.
TEST(PictureDots, AreaAveragingWeighsEachSourcePixelByItsOverlap) {
  // Worked for the first dot of two cases: 4x4 to 2x2 averages 10, 20, 50 and 60 to 35. In 3x3 to
  // 2x2 a dot covers 1.5 x 1.5 pixels, so 0 counts whole, 10 and 30 half and 40 a quarter: (0 + 5
  // + 15 + 10) / 2.25.
  const ScaleCase cases[] = {
      {"4x4 to 2x2", grey_picture(4, 4, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160}), 2, 2,
       {35, 55, 115, 135}},
      // [0, 1.5) and [1.5, 3): the middle pixel counts half in each.
      {"3x1 to 2x1", grey_picture(3, 1, {30, 90, 150}), 2, 1, {(30 + 45) / 1.5, (45 + 150) / 1.5}},
      {"2x1 to 3x1", grey_picture(2, 1, {60, 180}), 3, 1, {60, 120, 180}},
      {"1x2 to 1x3", grey_picture(1, 2, {60, 180}), 1, 3, {60, 120, 180}},
      {"3x3 to 2x2", grey_picture(3, 3, {0, 10, 20, 30, 40, 50, 60, 70, 80}), 2, 2,
       {30 / 2.25, 60 / 2.25, 120 / 2.25, 150 / 2.25}},
      {"2x2 to 1x1", grey_picture(2, 2, {0, 255, 255, 255}), 1, 1, {191.25}},
      {"1x1 to 3x2", grey_picture(1, 1, {77}), 3, 2, {77, 77, 77, 77, 77, 77}},
      // Composited over white, then 0.299 R + 0.587 G + 0.114 B.
      {"colour", {1, 1, {200, 100, 50, 255}}, 1, 1, {124.2}},
      {"black at quarter cover", {1, 1, {0, 0, 0, 64}}, 1, 1, {191}},
      {"transparent red is white", {1, 1, {255, 0, 0, 0}}, 1, 1, {255}},
      {"half-covered blue", {1, 1, {0, 0, 255, 128}}, 1, 1, {0.299 * 127 + 0.587 * 127 + 0.114 * 255}},
  };
  for (const auto& c : cases) {
    // The ranges are columns first and then rows, each with its end excluded. Here they take in
    // the whole picture.
    const layout::BlockRect all{0, c.width, 0, c.height};
    // Made only to check the size before any dot is read; a threshold of 0 prints nothing.
    auto above = layout::picture_dots(c.picture, c.width, c.height, {label::Dither::threshold, 0, false}, all);
    ASSERT_EQ(above.width, c.width) << c.name;
    ASSERT_EQ(above.height, c.height) << c.name;
    for (int j = 0; j < c.height; ++j) {
      for (int i = 0; i < c.width; ++i) {
        const double mean = c.means[j * c.width + i];
        // A dot prints when its grey is below the threshold. The margin of 1e-6 absorbs rounding
        // in the doubles, yet is far too small to let a wrongly weighted mean pass.
        auto over = layout::picture_dots(c.picture, c.width, c.height, {label::Dither::threshold, mean + 1e-6, false}, all);
        auto under = layout::picture_dots(c.picture, c.width, c.height, {label::Dither::threshold, mean - 1e-6, false}, all);
        EXPECT_TRUE(over.at(i, j)) << c.name << " dot " << i << "," << j << " is lighter than " << mean;
        EXPECT_FALSE(under.at(i, j)) << c.name << " dot " << i << "," << j << " is darker than " << mean;
      }
    }
  }
}

// ---- threshold, diffusion, invert ------------------------------------------

struct DotCase {
  const char* name;
  platform::RgbaImage picture;
  // In order: the dither, the threshold and whether the dots are inverted.
  layout::DotSettings settings;
  std::vector<std::string> expected;  // 'X' printed
};

TEST(PictureDots, ThresholdDiffusionAndInvert) {
  const DotCase cases[] = {
      // An even 128 comes to 127.99999999999999 (0.299 + 0.587 + 0.114 is not
      // exactly 1 in doubles) and prints at 128, on the host and in the designer alike.
      {"below the threshold prints", grey_picture(5, 1, {0, 127, 128, 129, 255}), {label::Dither::threshold, 128, false},
       {"XXX.."}},
      {"threshold 0 prints nothing", grey_picture(4, 1, {0, 127, 128, 255}), {label::Dither::threshold, 0, false}, {"...."}},
      {"threshold 255 prints all but white", grey_picture(4, 1, {0, 127, 254, 255}), {label::Dither::threshold, 255, false},
       {"XXX."}},
      {"invert", grey_picture(4, 1, {0, 127, 129, 255}), {label::Dither::threshold, 128, true}, {"..XX"}},
      // 100 | e 100 -> right 43.75: 143.75 white | e -111.25 -> right -48.67: 51.33 black
      // | e 51.33 -> right 22.46: 122.46 black.
      {"diffusion along a row", grey_picture(4, 1, {100, 100, 100, 100}), {label::Dither::diffusion, 128, false}, {"X.XX"}},
      // Row 1 gets 5/16, 1/16 of dot 0's error, 3/16, 5/16, 1/16 of dot 1's and
      // 3/16, 5/16 of dot 2's: dot (1,1) comes to 100 + 6.25 - 34.77 + 9.62 +
      // 48.30 (from its left) = 129.40, white; without the error sent down-left
      // it would be 119.78 and print.
      {"diffusion down", grey_picture(3, 2, {100, 100, 100, 100, 100, 100}), {label::Dither::diffusion, 128, false},
       {"X.X", "X.X"}},
      {"diffusion inverted", grey_picture(3, 2, {100, 100, 100, 100, 100, 100}), {label::Dither::diffusion, 128, true},
       {".X.", ".X."}},
      {"diffusion of black and white is exact", grey_picture(3, 1, {0, 255, 0}), {label::Dither::diffusion, 128, false},
       {"X.X"}},
  };
  for (const auto& c : cases) {
    // The target has the size of the source, so each dot is one pixel and averaging cannot blur
    // the expected pattern.
    const int w = c.picture.width, h = c.picture.height;
    auto dots = layout::picture_dots(c.picture, w, h, c.settings, {0, w, 0, h});
    std::vector<std::string> got;
    for (int y = 0; y < h; ++y) {
      std::string row;
      for (int x = 0; x < w; ++x) row += dots.at(x, y) ? 'X' : '.';
      got.push_back(row);
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// Diffusion keeps the grey: a uniform grey prints about its share of dots.
TEST(PictureDots, DiffusionPrintsAGreyAsItsShareOfDots) {
  for (int grey : {32, 64, 128, 200}) {
    // A single pixel stretched over 64 x 64 dots gives an even grey, so whatever pattern appears
    // comes from the diffusion alone.
    auto dots = layout::picture_dots(grey_picture(1, 1, {grey}), 64, 64, {label::Dither::diffusion, 128, false}, {0, 64, 0, 64});
    // The share of black dots, from 0 to 1. Within this loop the name hides the function
    // printed().
    const double printed = static_cast<double>(black_dots(dots).size()) / (64 * 64);
    // Grey 64 should print 1 - 64 / 255 = 0.749 of the dots. The tolerance of 0.02 is about 82 of
    // the 4096, room for the error lost at the edges.
    EXPECT_NEAR(printed, 1 - grey / 255.0, 0.02) << grey;
  }
}

// ---- on the label: turning and clipping -------------------------------------

// The picture
//   X X .
//   X . .
// as a 3 x 2 dot image at (10, 20), turned as graphic text turns.
TEST(ImageElement, TurnsAboutItsPointAsTextDoes) {
  const std::string data = data_url("image/png", png_of({"XX.", "X.."}));
  struct Case {
    int rotation;
    std::string header;
    std::set<std::pair<int, int>> dots;
  };
  // At 90 degrees dot (u, v) lands on (10 - 1 - v, 20 + u), so (0, 0), (1, 0) and (0, 1) go to (9,
  // 20), (9, 21) and (8, 20). The header then starts at x = 8, one byte wide and three rows high.
  // An angle of 45 is not a quarter turn and prints like 0.
  const Case cases[] = {
      {0, "BITMAP 10,20,1,2,1,", {{10, 20}, {11, 20}, {10, 21}}},
      {90, "BITMAP 8,20,1,3,1,", {{9, 20}, {9, 21}, {8, 20}}},
      {180, "BITMAP 7,18,1,2,1,", {{9, 19}, {8, 19}, {9, 18}}},
      {270, "BITMAP 10,17,1,3,1,", {{10, 19}, {10, 18}, {11, 19}}},
      {45, "BITMAP 10,20,1,2,1,", {{10, 20}, {11, 20}, {10, 21}}},
  };
  for (const auto& c : cases) {
    // Pure black and white leaves no error to pass on, so both dithers must give the same dots.
    for (const char* dither : {"threshold", "diffusion"}) {
      layout::CompileNotes notes;
      const std::string job = tspl_job(
          document(image_json(data, 10, 20, 3, 2,
                              R"(,"rotation":)" + std::to_string(c.rotation) + R"(,"dither":")" + dither + "\"")),
          std::nullopt, layout::bundled_text_drawer(), &notes);
      EXPECT_TRUE(notes.left_out.empty()) << c.rotation;
      EXPECT_EQ(bitmap_headers(job), std::vector<std::string>{c.header}) << c.rotation << " " << dither;
      EXPECT_EQ(black_dots(printed(job)), c.dots) << c.rotation << " " << dither;
    }
  }
}

// A picture partly off the label prints exactly the dots of the whole
// picture that land on it, diffusion included (its error runs from the
// picture's top-left corner, which may be off the label).
TEST(ImageElement, ClipsToTheLabelWithTheDotsOfTheWholePicture) {
  // A diagonal grey ramp, 40 x 24 px, drawn over 60 x 36 dots.
  std::vector<int> greys;
  // The modulo keeps the values in a byte: the last pixel is 195 + 69 = 264 and wraps to 8.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) greys.push_back((x * 5 + y * 3) % 256);
  platform::RgbaImage picture = grey_picture(40, 24, greys);
  std::vector<std::array<std::uint8_t, 3>> rgb;
  for (int g : greys) rgb.push_back({static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g)});
  // BMP stores the greys without loss, so the label's picture decodes to the same pixels as
  // `picture`, from which the expected dots are made.
  const std::string data = data_url("image/bmp", bmp_of(40, 24, rgb));
  const int W = 60, H = 36, label = 80;  // a 10 x 10 mm label

  struct Case {
    int x, y, rotation;
  };
  // In turn, the picture runs off the right and bottom, the left and bottom, the left and top, and
  // the right and top. The fifth lies wholly off the label, and the last shows only its 5 x 5 dots
  // nearest the turning point.
  const Case cases[] = {{50, 60, 0}, {10, 70, 90}, {20, 15, 180}, {70, 25, 270}, {90, 5, 0}, {5, 5, 180}};
  for (const char* dither : {"threshold", "diffusion"}) {
    const layout::DotSettings settings{std::string(dither) == "diffusion" ? label::Dither::diffusion : label::Dither::threshold, 128, false};
    // The reference is dithered once, unturned and uncut. Turning or cutting before the diffusion
    // would send the error another way and change the dots.
    const raster::Bitmap whole = layout::picture_dots(picture, W, H, settings, {0, W, 0, H});
    for (const auto& c : cases) {
      std::set<std::pair<int, int>> expected;
      for (int v = 0; v < H; ++v) {
        for (int u = 0; u < W; ++u) {
          if (!whole.at(u, v)) continue;
          int tx = c.x + u, ty = c.y + v;
          // The 1 is taken off because a turned dot lies on the other side of the point: at 90
          // degrees the picture's first row fills the column just left of x, not column x itself.
          if (c.rotation == 90) tx = c.x - 1 - v, ty = c.y + u;
          if (c.rotation == 180) tx = c.x - 1 - u, ty = c.y - 1 - v;
          if (c.rotation == 270) tx = c.x + v, ty = c.y - 1 - u;
          if (tx >= 0 && tx < label && ty >= 0 && ty < label) expected.insert({tx, ty});
        }
      }
      layout::CompileNotes notes;
      const std::string job = tspl_job(
          document(image_json(data, c.x, c.y, W, H,
                              R"(,"rotation":)" + std::to_string(c.rotation) + R"(,"dither":")" + dither + "\"")),
          std::nullopt, layout::bundled_text_drawer(), &notes);
      // Being cut, or even lying wholly outside, is no failure of the picture, so nothing is
      // noted.
      EXPECT_TRUE(notes.left_out.empty());
      EXPECT_EQ(black_dots(printed(job, true)), expected) << dither << " at " << c.x << "," << c.y << " turned " << c.rotation;
      EXPECT_LE(bitmap_headers(job).size(), 1u);
      // With no dot on the label there must be no command at all, not an empty BITMAP.
      if (expected.empty()) {
        EXPECT_EQ(job.find("BITMAP"), std::string::npos);
      }
    }
  }
}

TEST(ImageElement, ReadsItsRecordWithDefaults) {
  // The data has no bytes after its comma and the record still reads. The content is judged only
  // when the picture is drawn, where the same address is refused as unreadable.
  auto element = label::read_label_element(Json::parse(
      R"({"type":"image","id":"i","x":1,"y":2,"width":3,"height":4,"data":"data:image/png;base64,"})"));
  ASSERT_TRUE(element.ok()) << element.error();
  const auto& image = std::get<label::ImageElement>(*element);
  EXPECT_EQ(image.dither, label::Dither::threshold);
  EXPECT_EQ(image.threshold, 128);
  EXPECT_FALSE(image.invert);

  struct Case {
    const char* extra;
    label::Dither dither;
    double threshold;
    bool invert;
  };
  // Only the exact lower-case "diffusion" selects diffusion; other text, a number or null falls
  // back to threshold. Thresholds are held within 0 to 255, so 300 becomes 255 and -4 becomes 0,
  // while null counts as absent and gives 128.
  const Case cases[] = {
      {R"("dither":"diffusion","threshold":200,"invert":true)", label::Dither::diffusion, 200, true},
      {R"("dither":"Diffusion","threshold":300)", label::Dither::threshold, 255, false},
      {R"("dither":7,"threshold":-4,"invert":null)", label::Dither::threshold, 0, false},
      {R"("dither":null,"threshold":null)", label::Dither::threshold, 128, false},
  };
  for (const auto& c : cases) {
    auto r = label::read_label_element(Json::parse(
        std::string(R"({"type":"image","id":"i","x":1,"y":2,"width":3,"height":4,"data":"",)") + c.extra + "}"));
    ASSERT_TRUE(r.ok()) << c.extra << ": " << r.error();
    const auto& e = std::get<label::ImageElement>(*r);
    EXPECT_EQ(e.dither, c.dither) << c.extra;
    EXPECT_EQ(e.threshold, c.threshold) << c.extra;
    EXPECT_EQ(e.invert, c.invert) << c.extra;
  }
  // Unlike the settings above, the data has no default, so the element itself is refused.
  auto missing = label::read_label_element(Json::parse(R"({"type":"image","id":"i","x":1,"y":2,"width":3,"height":4})"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "missing field `data`");
}

// ---- pictures that are refused ------------------------------------------------

TEST(ImageElement, APictureThatCannotBePrintedIsLeftOffAndNoted) {
  const std::string png = png_of({"XX", "X."});
  const std::string unreadable(layout::picture_unreadable_text);
  const std::string too_big(layout::picture_too_big_text);
  const std::string too_many(layout::picture_too_many_pixels_text);
  struct Case {
    const char* name;
    std::string data;
    std::string message;
  };
  // The cut at 33 bytes keeps the 8-byte signature and the whole header chunk (4 + 4 + 13 + 4), so
  // the size is known but no pixels follow. The sizes of 4001 and the length of max_picture_bytes
  // + 1 are each one past the limit; the next test covers the limits themselves.
  const Case cases[] = {
      {"truncated PNG", data_url("image/png", png.substr(0, png.size() / 2)), unreadable},
      {"PNG cut after its header", data_url("image/png", png.substr(0, 33)), unreadable},
      {"wrong MIME", data_url("text/plain", png), unreadable},
      {"not a data URL", "https://example.com/logo.png", unreadable},
      {"no comma", "data:image/png;base64", unreadable},
      {"not base64", "data:image/png;base64,iVBO%%%", unreadable},
      {"not a picture", data_url("image/png", "just some text, not a picture"), unreadable},
      {"empty", "data:image/png;base64,", unreadable},
      {"bad percent escape", "data:image/svg+xml,%3Csvg%zz", unreadable},
      {"too wide", data_url("image/png", png_header_claiming(4001, 10)), too_many},
      {"too tall", data_url("image/png", png_header_claiming(10, 4001)), too_many},
      {"far too large for the decoder", data_url("image/png", png_header_claiming(30000, 30000)), too_many},
      {"over 10 MB", data_url("image/png", std::string(layout::max_picture_bytes + 1, 'x')), too_big},
      {"over 10 MB, not base64", "data:image/svg+xml," + std::string(layout::max_picture_bytes + 1, 'x'), too_big},
      {"SVG without a rasteriser", "data:image/svg+xml,%3Csvg%3E%3C/svg%3E",
       "SVG pictures can't be printed by this edition; use PNG instead."},
  };
  for (const auto& c : cases) {
    layout::CompileNotes notes;
    const std::string job =
        tspl_job(document(image_json(c.data, 8, 8, 16, 16) + R"(,{"type":"box","id":"b","x":0,"y":0,"width":5,"height":5})"),
                         std::nullopt, layout::bundled_text_drawer(), &notes);
    EXPECT_EQ(job.find("BITMAP"), std::string::npos) << c.name;
    // The box's 5 mm come to 40 dots.
    EXPECT_NE(job.find("BOX 0,0,40,40,4\r\n"), std::string::npos) << c.name << ": the rest still prints";
    ASSERT_EQ(notes.left_out.size(), 1u) << c.name;
    EXPECT_EQ(notes.left_out[0].id, "logo") << c.name;
    EXPECT_EQ(notes.left_out[0].message, c.message) << c.name;
  }
}

TEST(ImageElement, EveryFormatAtItsLimitsIsRead) {
  struct Case {
    const char* name;
    std::string data;
    // Chosen so that each dot covers whole source pixels, which lets the black ones be counted by
    // eye.
    int width, height;  // dots of the element
    std::size_t black;  // printed dots expected
  };
  const std::vector<std::array<std::uint8_t, 3>> bmp = {{0, 0, 0}, {255, 255, 255}, {250, 10, 10}, {0, 0, 0}};
  const Case cases[] = {
      {"PNG", data_url("image/png", png_of({"XX", "X."})), 2, 2, 3},
      {"PNG upper-case MIME and extra parameters", "data:Image/PNG;name=a.png;BASE64," + base64_encode(png_of({"XX", "X."})), 2, 2, 3},
      // Red (250, 10, 10) is grey 81.76: printed at the default threshold.
      {"BMP", data_url("image/bmp", bmp_of(2, 2, bmp)), 2, 2, 3},
      {"GIF", data_url("image/gif", gif_of({"XX.", "X..", "..X"})), 3, 3, 4},
      // 24 x 16 pixels onto 3 x 2 dots: one dot per 8 x 8 block.
      {"JPEG", data_url("image/jpeg", jpeg_of({"X.X", ".XX"})), 3, 2, 4},
      {"4000 pixels wide", data_url("image/png", raster::encode_png(raster::Bitmap(4000, 1))), 8, 1, 0},
      {"exactly 10 MB is not too big (still no picture)", data_url("image/png", std::string(layout::max_picture_bytes, 'x')), 2, 2, 0},
  };
  for (const auto& c : cases) {
    layout::CompileNotes notes;
    const std::string job =
        tspl_job(document(image_json(c.data, 0, 0, c.width, c.height)), std::nullopt, layout::bundled_text_drawer(), &notes);
    // The branch is picked by the case's name, so renaming that case would send it to the checks
    // for readable pictures. It must be refused as unreadable and not as too big, which shows that
    // the size limit includes its own value.
    if (std::string(c.name).starts_with("exactly")) {
      ASSERT_EQ(notes.left_out.size(), 1u);
      EXPECT_EQ(notes.left_out[0].message, std::string(layout::picture_unreadable_text));
      continue;
    }
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(notes.left_out.empty()) << c.name << ": " << notes.left_out.front().message;
    EXPECT_EQ(black_dots(printed(job)).size(), c.black) << c.name;
  }
}

// ---- SVG through the seam, and the cache -----------------------------------

TEST(ImageElement, SvgIsDrawnAtTheElementsSizeAndDecodedOnceForARun) {
  testing::FakeSvgRasteriser svg;
  // Percent-encoded with a charset parameter, so the text that reaches the rasteriser shows that
  // the escapes were undone and the parameter skipped.
  const std::string element =
      image_json("data:image/svg+xml;charset=utf-8,%3Csvg xmlns='http://www.w3.org/2000/svg'/%3E", 16, 8, 8, 4);
  const std::string job = tspl_job(document(element), std::nullopt, layout::bundled_text_drawer(), nullptr, &svg);
  ASSERT_EQ(svg.calls.size(), 1u);
  EXPECT_EQ(svg.calls[0].svg, "<svg xmlns='http://www.w3.org/2000/svg'/>");
  EXPECT_EQ(svg.calls[0].width, 8);
  EXPECT_EQ(svg.calls[0].height, 4);
  // The fake is expected to blacken columns 2 to 5 and rows 1 to 2 of its 8 x 4 dots; the
  // element's place (16, 8) is added to each.
  std::set<std::pair<int, int>> middle;
  for (int y = 1; y < 3; ++y)
    for (int x = 2; x < 6; ++x) middle.insert({16 + x, 8 + y});
  EXPECT_EQ(black_dots(printed(job)), middle);

  // The same picture again, even in another document: no second drawing, same bytes.
  EXPECT_EQ(tspl_job(document(element), std::nullopt, layout::bundled_text_drawer(), nullptr, &svg), job);
  // The count is what shows that the earlier dots were used again, as equal jobs alone could also
  // come from a second drawing.
  EXPECT_EQ(svg.calls.size(), 1u);
  // Anything the dots depend on draws anew.
  tspl_job(document(element.substr(0, element.size() - 1) + R"(,"invert":true})"), std::nullopt,
                   layout::bundled_text_drawer(), nullptr, &svg);
  EXPECT_EQ(svg.calls.size(), 2u);
  // One dot more in height is enough to need a new drawing, because an SVG is drawn at the
  // element's own size.
  tspl_job(document(image_json(
                       "data:image/svg+xml;charset=utf-8,%3Csvg xmlns='http://www.w3.org/2000/svg'/%3E", 16, 8, 8, 5)),
                   std::nullopt, layout::bundled_text_drawer(), nullptr, &svg);
  EXPECT_EQ(svg.calls.size(), 3u);
  ASSERT_EQ(svg.calls.back().height, 5);

  svg.failure = "cannot draw this";
  layout::CompileNotes notes;
  // A different SVG from those above, so that dots already kept cannot answer for it and the
  // failure is reached. The rasteriser's own message must come through unchanged.
  tspl_job(document(image_json("data:image/svg+xml;base64," + base64_encode("<svg/>"), 0, 0, 8, 8)),
                   std::nullopt, layout::bundled_text_drawer(), &notes, &svg);
  ASSERT_EQ(notes.left_out.size(), 1u);
  EXPECT_EQ(notes.left_out[0].message, "cannot draw this");
}

// ---- the commands ---------------------------------------------------------

TEST(PreviewImage, AnswersTheUnturnedDotsAsPng) {
  testing::FakePlatform fake;
  // The element asks for a quarter turn, yet the answer below stays 6 wide and 4 high: the preview
  // applies the invert but not the rotation.
  const std::string element =
      image_json(data_url("image/png", png_of({"XX.", "X.."})), 40, 40, 6, 4, R"(,"rotation":90,"invert":true)");
  auto result = commands::dispatch("preview_image", Json::parse(R"({"element":)" + element + "}"), fake.platform);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ((*result)["width"], 6);
  EXPECT_EQ((*result)["height"], 4);
  // Base64 that cannot be decoded becomes an empty string, which then fails as a PNG in the check
  // below instead of ending the test run.
  auto image = raster::decode_png(base64_decode((*result)["png"].get<std::string>()).value_or(""));
  ASSERT_TRUE(image.ok()) << image.error();
  // Each source pixel covers 2 x 2 dots; inverted.
  std::set<std::pair<int, int>> expected;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      if (!((y < 2 && x < 4) || (y >= 2 && x < 2))) expected.insert({x, y});
  EXPECT_EQ(black_dots(*image), expected);

  struct Failure {
    std::string args;
    std::string message;
  };
  // Here a refused picture is an error of the command, not a note as when a whole document is
  // printed. The last case has a readable picture but no width, so the size alone is at fault.
  const Failure failures[] = {
      {R"({"element":)" + image_json("data:text/plain;base64,AAAA", 0, 0, 8, 8) + "}", std::string(layout::picture_unreadable_text)},
      {R"({"element":)" + image_json(data_url("image/png", png_header_claiming(5000, 5)), 0, 0, 8, 8) + "}",
       std::string(layout::picture_too_many_pixels_text)},
      {R"({"element":{"type":"box","id":"b","x":0,"y":0,"width":5,"height":5}})", "The element is not an image."},
      {R"({"element":)" + image_json(data_url("image/png", png_of({"X"})), 0, 0, 0, 8) + "}", "The image has no size."},
  };
  for (const auto& f : failures) {
    auto r = commands::dispatch("preview_image", Json::parse(f.args), fake.platform);
    ASSERT_FALSE(r.ok()) << f.args;
    EXPECT_EQ(r.error(), f.message);
  }
  auto missing = commands::dispatch("preview_image", Json::parse("{}"), fake.platform);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(),
            "invalid args `element` for command `preview_image`: command preview_image missing required key element");
}

TEST(RenderDocumentNotes, NamesThePicturesLeftOut) {
  testing::FakePlatform fake;
  // The first picture is valid base64 that holds no picture; the second is one black pixel. Both
  // carry the id "logo", so it is the single entry in leftOut, not the id, that shows only one was
  // dropped.
  const std::string args = R"({"document":{"size":{"name":"","width":20,"height":20},"elements":[)" +
                           image_json("data:image/png;base64,AAAA", 0, 0, 8, 8) + "," +
                           image_json(data_url("image/png", png_of({"X"})), 16, 16, 8, 8) + "]}}";
  auto result = commands::dispatch("render_document", Json::parse(args), fake.platform);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ((*result)["leftOut"],
            Json::parse(R"([{"id":"logo","message":")" + std::string(layout::picture_unreadable_text) + R"("}])"));
  // Present as an empty list, not absent, when no font is missing.
  EXPECT_EQ((*result)["missingFonts"], Json::array());
  auto image = raster::decode_png(base64_decode((*result)["png"].get<std::string>()).value_or(""));
  ASSERT_TRUE(image.ok());
  // One black pixel over 8 x 8 dots gives 64, so the refused picture has added nothing of its own.
  EXPECT_EQ(black_dots(*image).size(), 64u) << "the readable picture still prints";
}

}  // namespace
}  // namespace tarvik::tspl
