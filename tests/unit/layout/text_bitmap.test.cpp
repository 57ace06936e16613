// Text lines with characters outside printable ASCII leave the compiler as
// BITMAP lines; lines of printable ASCII keep their TEXT command.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/tspl_job.h"
#include "label/document.h"
#include "raster/bitmap.h"
#include "printer/tspl/line_reader.h"
#include "printer/tspl/reader.h"
#include "layout/text/font_text_drawer.h"
#include "support/fake_platform.h"

namespace tarvik::tspl {
namespace {

using testing::tspl_job;

using json::Json;

// Every line draws the same 3 x 2 pattern, whatever the text:
//   X X .
//   X . .
// and records what it was asked.
struct PatternDrawer : layout::TextDrawer {
  struct Call {
    std::string text;
    int cell_height, window_left, window_width;
  };
  std::vector<Call> calls;
  std::vector<std::string> missing;

  layout::DrawnLine draw(std::string_view text, int cell_height, int window_left, int window_width) override {
    calls.push_back({std::string(text), cell_height, window_left, window_width});
    layout::DrawnLine out;
    out.missing = missing;
    out.left = std::max(window_left, 0);
    out.height = 2;
    // Clips to the window in the text's own columns, so a window of 0 to 1 leaves one column. The
    // loop below runs over text columns from left, so the pattern is cut and not shifted.
    out.width = std::max(0, std::min(3, window_left + window_width) - out.left);
    for (int y = 0; y < 2; ++y) {
      for (int x = out.left; x < out.left + out.width; ++x) {
        bool black = (y == 0 && x < 2) || (y == 1 && x == 0);
        out.dots.push_back(black ? 1 : 0);
      }
    }
    return out;
  }
  // Texts in a typeface draw the same pattern, 3 dots per line.
  layout::FaceMetrics metrics(const layout::FaceChoice&, double) override { return {2, 2, true}; }
  double measure(std::string_view, const layout::FaceChoice&, double) override { return 3; }
  layout::DrawnLine draw(std::string_view text, const layout::FaceChoice&, double, int window_left, int window_width) override {
    return draw(text, 2, window_left, window_width);
  }
};

// At 8 dots per mm the default label is 464 x 320 dots, the numbers the clipping and rotation
// tests use.
label::LabelDocument document(const std::string& elements, double width = 58, double height = 40) {
  auto doc = label::read_label_document(Json::parse(R"({"size":{"name":"","width":)" + std::to_string(width) +
                                             R"(,"height":)" + std::to_string(height) + R"(},"elements":[)" +
                                             elements + "]}"));
  EXPECT_TRUE(doc) << doc.error();
  return doc ? *doc : label::LabelDocument{};
}

// x and y are JSON text, so a value such as 57.875 goes in as written. dump() quotes and escapes
// the content, line breaks included; more has to begin with a comma.
std::string text_at(const std::string& x, const std::string& y, const std::string& content,
                    const std::string& more = "") {
  return R"({"type":"text","id":"t","x":)" + x + R"(,"y":)" + y + R"(,"content":)" + Json(content).dump() + more +
         "}";
}

std::string text(const std::string& content, const std::string& more = "") { return text_at("4", "4", content, more); }

// The drawing lines of a job (between CLS and PRINT), a BITMAP with its data.
std::vector<std::string> drawing_lines(std::string_view job) {
  std::vector<std::string> out;
  while (!job.empty()) {
    std::size_t from = 0;
    // BITMAP data is raw bytes and may hold CR LF itself, so the search for the line's end starts
    // behind the payload the header announces. For other lines it starts at 0.
    if (auto header = tspl::read_bitmap_header(job)) from = header->length + header->payload;
    std::size_t end = job.find("\r\n", from);
    out.emplace_back(job.substr(0, end));
    job = end == std::string_view::npos ? std::string_view{} : job.substr(end + 2);
  }
  // Without CLS the result starts at the first line, and without PRINT it runs to the last. rfind
  // with position 0 tests for a prefix, so "PRINT 1,1" matches.
  auto cls = std::find(out.begin(), out.end(), "CLS");
  auto print = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("PRINT", 0) == 0; });
  return {cls == out.end() ? out.begin() : cls + 1, print};
}

std::string bitmap_line(const std::string& header, std::initializer_list<unsigned char> data) {
  std::string out = "BITMAP " + header + ",";
  for (unsigned char b : data) out.push_back(static_cast<char>(b));
  return out;
}

TEST(TextBitmap, OnlyLinesOutsidePrintableAsciiBecomeBitmapsAndKeepTheirPlace) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> expected;  // "BITMAP" stands for a BITMAP line at the next y
  };
  // A 0 bit prints, leftmost dot highest: X X . is 00111111, 0x3F, and X . . is 01111111, 0x7F.
  // Lines step 24 dots in font 2 whether TEXT or BITMAP, so y goes 32, 56, 80. The literal "A\x7f"
  // "B" is split because B would otherwise be read as another hex digit.
  const Case cases[] = {
      {"ascii_unchanged", "Total: $1,299.00 'x' & a\\b", {R"(TEXT 32,32,"2",0,1,1,"Total: $1,299.00 'x' & a\b")"}},
      {"mixed_lines", "A\n東\nB",
       {R"(TEXT 32,32,"2",0,1,1,"A")", bitmap_line("32,56,1,2,1", {0x3F, 0x7F}), R"(TEXT 32,80,"2",0,1,1,"B")"}},
      {"controls_left_out_of_a_bitmap_line", "東\t\x01" "京", {bitmap_line("32,32,1,2,1", {0x3F, 0x7F})}},
      {"control_characters_alone_stay_text", "A\x7f" "B", {R"(TEXT 32,32,"2",0,1,1,"AB")"}},
  };
  for (const auto& c : cases) {
    PatternDrawer drawer;
    std::string job = tspl_job(document(text(c.content)), std::nullopt, drawer);
    EXPECT_EQ(drawing_lines(job), c.expected) << c.name;
  }
  // The drawer gets the line without the control characters, for the font's cell.
  PatternDrawer drawer;
  // The CR before the line feed is dropped with the other control characters, and the break makes
  // two lines and two calls.
  tspl_job(document(text("東\t\x01" "京\r\n本", R"(,"fontSize":"5")")), std::nullopt, drawer);
  ASSERT_EQ(drawer.calls.size(), 2u);
  EXPECT_EQ(drawer.calls[0].text, "東京");
  EXPECT_EQ(drawer.calls[0].cell_height, 64);
  EXPECT_EQ(drawer.calls[1].text, "本");
  // One character beyond ASCII is enough: the whole line is drawn, in the
  // printer font's cells (13 of 12 dots), and the drawer draws nothing of it.
  PatternDrawer unused;
  auto lines = drawing_lines(tspl_job(document(text("Order 42 – ok")), std::nullopt, unused));
  ASSERT_EQ(lines.size(), 1u);
  auto header = tspl::read_bitmap_header(lines[0]);
  ASSERT_TRUE(header);
  // 13 characters of 12 dots are 156, rounded up to 20 bytes a row.
  EXPECT_EQ(header->width_bytes, (13u * 12u + 7u) / 8u);
  EXPECT_EQ(header->height, 20u);
  // The dash is drawn from the printer font's glyphs, unlike 東 above, so the line needs no drawer.
  EXPECT_TRUE(unused.calls.empty());
}

TEST(TextBitmap, CellHeightFollowsTheFontSize) {
  // The JSON value is spliced in raw, which lets null be given without quotes. "9" gets the 24
  // dots of font 3, while "x" and null get the 20 of font 2.
  const std::pair<const char*, int> cases[] = {{"\"1\"", 12}, {"\"2\"", 20}, {"\"3\"", 24}, {"\"4\"", 48},
                                               {"\"5\"", 64}, {"\"9\"", 24}, {"\"x\"", 20}, {"null", 20}};
  for (const auto& [font_size, cell] : cases) {
    PatternDrawer drawer;
    tspl_job(document(text("東", R"(,"fontSize":)" + std::string(font_size))), std::nullopt, drawer);
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_EQ(drawer.calls[0].cell_height, cell) << font_size;
  }
}

// Turned as TEXT turns: clockwise about the point, which stays the top-left
// corner of the unturned line. Expected bytes worked out by hand from the
// pattern, and the renderer's drawing of the job against its own stamp() of
// the pattern, the turning it uses for TEXT.
TEST(TextBitmap, EachRotationTurnsAboutThePoint) {
  struct Case {
    int rotation;
    std::string line;
  };
  // At 90 degrees pattern dot (dx, dy) prints at (31 - dy, 32 + dx), so the box is 2 wide and 3
  // high from (30, 32). Its first row holds dots (0, 1) and (0, 0), 0x3F; the second only (1, 0)
  // at x 31, 10111111 or 0xBF; the third none, 0xFF. The unused low bits of each byte stay 1 and
  // print nothing.
  const Case cases[] = {
      {0, bitmap_line("32,32,1,2,1", {0x3F, 0x7F})},
      {90, bitmap_line("30,32,1,3,1", {0x3F, 0xBF, 0xFF})},
      {180, bitmap_line("29,30,1,2,1", {0xDF, 0x9F})},
      {270, bitmap_line("32,29,1,3,1", {0xFF, 0x7F, 0x3F})},
  };
  raster::Bitmap pattern(3, 2);
  pattern.set(0, 0), pattern.set(1, 0), pattern.set(0, 1);
  for (const auto& c : cases) {
    PatternDrawer drawer;
    std::string job = tspl_job(document(text("東", R"(,"rotation":)" + std::to_string(c.rotation))),
                                       std::nullopt, drawer);
    EXPECT_EQ(drawing_lines(job), std::vector<std::string>{c.line}) << c.rotation;

    auto rendered = tspl::render_tspl_job(job);
    ASSERT_EQ(rendered.labels.size(), 1u);
    EXPECT_TRUE(rendered.diagnostics.empty()) << c.rotation << ": " << rendered.diagnostics.front().message;
    raster::Bitmap expected(464, 320);
    raster::stamp(expected, pattern, 32, 32, c.rotation);
    EXPECT_TRUE(rendered.labels[0].image == expected) << c.rotation;
  }
}

TEST(TextBitmap, ClippedToTheLabel) {
  struct Case {
    const char* name;
    std::string element;
    std::vector<std::string> expected;
    int window_left, window_width;
  };
  // The window is counted along the text. At x 57.875 mm, dot 463, one column is left of 464.
  // Turned by 90 the text runs down, so at y 319 one row is left, and it holds the first dot of
  // both pattern rows: 0x3F at x 30. Below the label the window is still 432 wide, since the
  // columns fit and only the rows fall outside.
  const Case cases[] = {
      {"one_column_left", text_at("57.875", "4", "東"), {bitmap_line("463,32,1,2,1", {0x7F, 0x7F})}, 0, 1},
      {"beyond_the_right_edge", text_at("58", "4", "東"), {}, 0, 0},
      {"turned_180_at_the_left_edge", text_at("0", "4", "東", R"(,"rotation":180)"), {}, 0, 0},
      {"turned_90_reaching_the_bottom", text_at("4", "39.875", "東", R"(,"rotation":90)"),
       {bitmap_line("30,319,1,1,1", {0x3F})}, 0, 1},
      {"below_the_label", text_at("4", "41", "東"), {}, 0, 464 - 32},
  };
  for (const auto& c : cases) {
    PatternDrawer drawer;
    std::string job = tspl_job(document(c.element), std::nullopt, drawer);
    EXPECT_EQ(drawing_lines(job), c.expected) << c.name;
    // The drawer is asked once even when the window is empty and no line comes out.
    ASSERT_EQ(drawer.calls.size(), 1u) << c.name;
    EXPECT_EQ(drawer.calls[0].window_left, c.window_left) << c.name;
    EXPECT_EQ(drawer.calls[0].window_width, c.window_width) << c.name;
  }
}

// A drawing made here with FreeType alone, from the font file in the source
// tree: one glyph at the em size and baseline the cell gives, packed as TSPL
// wants it (rows top down, leftmost dot in the high bit, 0 = printed dot).
std::string independent_bitmap(char32_t character, int cell, int x, int y) {
  FT_Library library = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  std::string path = std::string(TARVIK_SOURCE_DIR) + "/resources/fonts/DejaVuSans.ttf";
  EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
  // The em size and baseline below are worked out from these numbers, so another font file fails
  // here and not as a puzzling byte difference.
  EXPECT_EQ(face->units_per_EM, 2048);
  EXPECT_EQ(face->ascender, 1901);
  EXPECT_EQ(face->descender, -483);
  // The 1901 + 483 = 2384 units from ascender to descender must fill the cell, so the em is cell x
  // 2048 / 2384: 20.6 dots for a cell of 24. FreeType takes it in 64ths of a point, and at 72 dpi
  // a point is one dot.
  FT_Set_Char_Size(face, 0, std::lround(cell * 2048.0 / 2384.0 * 64), 72, 72);
  FT_UInt glyph = FT_Get_Char_Index(face, character);
  FT_Fixed advance = 0;
  FT_Get_Advance(face, glyph, FT_LOAD_NO_HINTING, &advance);
  EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO), 0);
  EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO), 0);
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int baseline = static_cast<int>(std::lround(cell * 1901.0 / 2384.0));
  const int left = face->glyph->bitmap_left, top = baseline - face->glyph->bitmap_top;
  // The unhinted advance is 16.16 fixed point; this rounds it to 64ths and then up to whole dots.
  // An advance of 12.5 is 819200, which becomes 800 and then 13.
  const long advance_dots = (((advance + 512) >> 10) + 63) / 64;
  const int width = static_cast<int>(std::max<long>(advance_dots, left + static_cast<long>(bitmap.width)));
  const int bytes = (width + 7) / 8;
  // All ones is a blank bitmap; printed dots are cleared below, and the padding at each row's end
  // stays blank.
  std::string data(static_cast<std::size_t>(bytes * cell), '\xFF');
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    for (unsigned col = 0; col < bitmap.width; ++col) {
      if (!((bitmap.buffer[row * bitmap.pitch + col / 8] >> (7 - col % 8)) & 1)) continue;
      int dx = left + static_cast<int>(col), dy = top + static_cast<int>(row);
      if (dx < 0 || dy < 0 || dy >= cell) continue;
      data[static_cast<std::size_t>(dy * bytes + dx / 8)] &= static_cast<char>(~(0x80 >> (dx % 8)));
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return "BITMAP " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(bytes) + "," +
         std::to_string(cell) + ",1," + data;
}

TEST(TextBitmap, BytesMatchADrawingMadeWithFreeTypeAlone) {
  struct Case {
    const char* content;
    char32_t character;
    const char* font_size;
    int cell;
  };
  // Characters the printer font's glyphs lack (Armenian, Georgian): the bundled face draws them.
  const Case cases[] = {{"Ֆ", U'Ֆ', "3", 24}, {"ა", U'ა', "2", 20}, {"Ֆ", U'Ֆ', "5", 64}, {"ა", U'ა', "1", 12},
                        {"ა", U'ა', "5", 64}, {"Ֆ", U'Ֆ', "1", 12}};
  // The second pass draws every glyph from the drawer's cache, sizes interleaved.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : cases) {
      std::string job = tspl_job(
          document(text(c.content, R"(,"fontSize":")" + std::string(c.font_size) + "\"")), std::nullopt);
      auto lines = drawing_lines(job);
      ASSERT_EQ(lines.size(), 1u) << c.content;
      EXPECT_EQ(lines[0], independent_bitmap(c.character, c.cell, 32, 32)) << c.content << " pass " << pass;
    }
  }
}

TEST(TextBitmap, ALongLineMakesNoLargerJobThanTheLabel) {
  std::string content;
  // 200000 characters, with no width to wrap them, make one line far wider than the label. Only
  // 464 - 32 = 432 dots of it are drawn: 54 bytes by 64 rows, 3456 bytes of data, which leaves the
  // 4000 limit room for the other commands.
  for (int i = 0; i < 100000; ++i) content += "Жё";
  std::string job = tspl_job(document(text(content, R"(,"fontSize":"5")")), std::nullopt);
  auto lines = drawing_lines(job);
  ASSERT_EQ(lines.size(), 1u);
  auto header = tspl::read_bitmap_header(lines[0]);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->width_bytes, (464u - 32u + 7u) / 8u);
  EXPECT_EQ(header->height, 64u);
  EXPECT_LT(job.size(), 4000u);
}

TEST(TextBitmap, MissingCharactersAreCollectedOnceInOrder) {
  testing::FakeFonts no_fonts;
  layout::FontTextDrawer drawer(&no_fonts);
  layout::CompileNotes notes;
  std::string job = tspl_job(document(text("東京 x\n京 Ω 日") + "," + text("Ä 本")), std::nullopt, drawer, &notes);
  // 京 occurs on two lines and is noted once; the order is that of first appearance, across lines
  // and elements.
  EXPECT_EQ(notes.missing_characters, (std::vector<std::string>{"東", "京", "日", "本"}));
  EXPECT_EQ(drawing_lines(job).size(), 3u);  // the boxes are drawn
  EXPECT_NE(std::find(no_fonts.asked.begin(), no_fonts.asked.end(), U'東'), no_fonts.asked.end());
  // The system is asked only for what the bundled glyphs lack, so 東 was looked up and Ω was not.
  EXPECT_EQ(std::find(no_fonts.asked.begin(), no_fonts.asked.end(), U'Ω'), no_fonts.asked.end());

  // Marks, joiners and variation selectors go with their character.
  notes = {};
  tspl_job(document(text("e\u0301 a\u200Db\uFE0F")), std::nullopt, drawer, &notes);
  EXPECT_TRUE(notes.missing_characters.empty()) << notes.missing_characters.front();
}

TEST(TextBitmap, SystemFontsDrawWhatTheBundledFontLacks) {
  const std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  ASSERT_TRUE(std::filesystem::exists(cjk)) << "fonts-wqy-microhei (scripts/setup.sh) is not installed";
  testing::FakeFonts fonts;
  // The first candidate does not exist, so the drawer has to go on to the second.
  fonts.files[U'東'] = {{"/no/such/font.ttf", 0}, {cjk, 0}};
  fonts.files[U'京'] = {{cjk, 0}};
  layout::FontTextDrawer drawer(&fonts);
  layout::CompileNotes notes;
  std::string with_font = tspl_job(document(text("東京")), std::nullopt, drawer, &notes);
  EXPECT_TRUE(notes.missing_characters.empty());
  testing::FakeFonts no_fonts;
  layout::FontTextDrawer boxes(&no_fonts);
  // notes was empty after the first job, so what it holds now comes from this one. With no fonts
  // both characters are boxes and named.
  std::string without = tspl_job(document(text("東京")), std::nullopt, boxes, &notes);
  EXPECT_EQ(notes.missing_characters, (std::vector<std::string>{"東", "京"}));
  EXPECT_NE(drawing_lines(with_font), drawing_lines(without));
}

// Print commands for different printers compile side by side.
TEST(TextBitmap, SeveralThreadsCompileTheSameJob) {
  const std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  testing::FakeFonts fonts;
  for (char32_t c : {U'東', U'京', U'大', U'阪'}) fonts.files[c] = {{cjk, 0}};
  layout::FontTextDrawer drawer(&fonts);
  auto doc = document(text("Grüße 東京\nПривет 大阪", R"(,"fontSize":"3")") + "," +
                      text("مرحبا שלום", R"(,"rotation":90)"));
  const std::string expected = tspl_job(doc, std::nullopt, drawer);
  // Sized before the threads start: each writes to its own element by reference, and growing the
  // vector would move them.
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&] {
      // Each thread has a fake and a drawer of its own for the even rounds and takes the shared
      // drawer in the odd ones, so private and shared use run side by side.
      testing::FakeFonts own_fonts;
      own_fonts.files = fonts.files;
      layout::FontTextDrawer fresh(&own_fonts);
      // Stops at the first difference and leaves the wrong job in result for the check after the
      // join. The i == 0 test is needed because result starts empty.
      for (int i = 0; i < 20 && (i == 0 || result == expected); ++i)
        result = tspl_job(doc, std::nullopt, i % 2 ? drawer : fresh);
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& result : results) EXPECT_EQ(result, expected);
}

}  // namespace
}  // namespace tarvik::tspl
