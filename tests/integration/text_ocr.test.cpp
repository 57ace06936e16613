// Text in other scripts and in typefaces, drawn by the host as bitmaps, read
// back by an OCR (tesseract, with its English, German and Russian data) from
// what render_document answers: the very job a printer would get.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "json/read.h"
#include "raster/png.h"
#include "support/process.h"
#include "util/base64.h"

namespace tarvik {
namespace {

using json::Json;
using testing::run_process;

const char* const kLabel = R"({"size":{"name":"100 x 60","width":100,"height":60},"elements":[
  {"type":"text","id":"a","x":4,"y":3,"content":"Grüße aus Łódź","fontSize":"4"},
  {"type":"text","id":"b","x":4,"y":13,"content":"Привет","fontSize":"4"},
  {"type":"text","id":"c","x":4,"y":23,"content":"東京","fontSize":"4"},
  {"type":"text","id":"d","x":4,"y":33,"content":"Straße 5 – Москва 東京","fontSize":"3"},
  {"type":"text","id":"e","x":4,"y":40,"content":"Plain ASCII 42","fontSize":"3"}]})";

struct Answer {
  raster::Bitmap image;
  Json json;
};

Answer render(const std::string& document) {
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "render_document", "-"}, R"({"document":)" + document + "}");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  Answer answer;
  answer.json = Json::parse(r.out, nullptr, false);
  if (!answer.json.is_object()) return answer;
  auto png = base64_decode(answer.json["png"].get<std::string>());
  auto image = raster::decode_png(png.value_or(""));
  EXPECT_TRUE(image.ok());
  if (image.ok()) answer.image = *image;
  return answer;
}

// The rows [top, top + height) of the label, with a white margin, as the OCR reads them.
std::string ocr(const raster::Bitmap& image, int top, int height, const char* language) {
  constexpr int kMargin = 16;
  raster::Bitmap part(image.width + 2 * kMargin, height + 2 * kMargin);
  for (int y = 0; y < height && top + y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, top + y)) part.set(x + kMargin, y + kMargin);
    }
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-ocr-XXXXXX").string();
  std::string dir = mkdtemp(pattern.data()) ? pattern : "";
  std::string path = dir + "/line.png";
  std::ofstream(path, std::ios::binary) << raster::encode_png(part);
  auto r = run_process({"tesseract", path, "stdout", "-l", language, "--psm", "7"});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::string text = r.out;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\f' || text.back() == ' ')) text.pop_back();
  return text;
}

// Characters (not bytes) to change to turn one text into the other.
std::size_t edit_distance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

std::u32string characters(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? lead : lead & (0x7F >> n);
    for (int k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

long ink(const raster::Bitmap& image, int top, int height) {
  long count = 0;
  for (int y = top; y < top + height && y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) count += image.at(x, y);
  }
  return count;
}

TEST(TextInAnyScript, ReadsBackFromTheRenderedLabel) {
  Answer answer = render(kLabel);
  ASSERT_EQ(answer.image.width, 800);
  EXPECT_EQ(answer.json["diagnostics"], Json::array()) << answer.json["diagnostics"].dump();
  EXPECT_EQ(answer.json["missingCharacters"], Json::array()) << "a Chinese/Japanese font (fonts-wqy-microhei)";

  // Lines at 3, 13, 23, 33 and 40 mm; fonts "4" (48 dots) and "3" (24 dots).
  // Polish Ł, ó and ź are not in the German data: they may read as their
  // nearest letters (Ł in the printer font as two), nothing more.
  std::string latin = ocr(answer.image, 24, 48, "deu");
  EXPECT_TRUE(latin.starts_with("Grüße aus ")) << latin;
  EXPECT_LE(edit_distance(characters(latin), U"Grüße aus Łódź"), 4u) << latin;
  EXPECT_EQ(ocr(answer.image, 104, 48, "rus"), "Привет");
  EXPECT_GT(ink(answer.image, 184, 48), 200) << "東京 is drawn";
  std::string mixed_latin = ocr(answer.image, 264, 24, "deu");
  EXPECT_TRUE(mixed_latin.starts_with("Straße 5")) << mixed_latin;
  std::string mixed_cyrillic = ocr(answer.image, 264, 24, "rus");
  EXPECT_NE(mixed_cyrillic.find("Москва"), std::string::npos) << mixed_cyrillic;
  EXPECT_EQ(ocr(answer.image, 320, 24, "eng"), "Plain ASCII 42") << "the printer font draws ASCII";
}

// Characters that no font of the machine has are drawn as boxes and named.
TEST(TextInAnyScript, CharactersNoFontHasAreNamed) {
  Answer answer = render(R"({"size":{"name":"","width":60,"height":20},"elements":[)"
                         R"({"type":"text","id":"a","x":2,"y":2,"content":"A \u0378\u0379 \u0378 é","fontSize":"3"}]})");
  EXPECT_EQ(answer.json["missingCharacters"], Json::parse(R"(["\u0378","\u0379"])"));
  EXPECT_GT(ink(answer.image, 16, 24), 0);
}

// Columns holding ink in rows [top, top + height): first and last.
std::pair<int, int> ink_columns(const raster::Bitmap& image, int top, int height) {
  int left = image.width, right = -1;
  for (int y = top; y < top + height && y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return {left, right};
}

// Two bundled faces and a system one, at 14 and 24 points, centred and
// right-aligned within 92 mm (x 32 to 768 dots); one face this machine lacks.
TEST(TextInTypefaces, ReadsBackAlignedInEachFace) {
  Answer answer = render(R"({"size":{"name":"","width":100,"height":90},"elements":[
    {"type":"text","id":"a","x":4,"y":3,"width":92,"content":"Shipping Label","fontFamily":"DejaVu Sans","fontSizePt":14,"align":"center"},
    {"type":"text","id":"b","x":4,"y":15,"width":92,"content":"Fragile Goods","fontFamily":"Work Sans","fontSizePt":14,"align":"right"},
    {"type":"text","id":"c","x":4,"y":27,"width":92,"content":"Parcel 42","fontFamily":"DejaVu Sans","fontSizePt":24,"bold":true,"align":"right"},
    {"type":"text","id":"d","x":4,"y":42,"width":92,"content":"Handle Care","fontFamily":"Work Sans","fontSizePt":24,"align":"center"},
    {"type":"text","id":"e","x":4,"y":57,"width":92,"content":"System Face","fontFamily":"WenQuanYi Micro Hei","fontSizePt":14},
    {"type":"text","id":"f","x":4,"y":70,"width":92,"content":"Missing Face","fontFamily":"No Such Face Anywhere","fontSizePt":14,"align":"right"}]})");
  ASSERT_EQ(answer.image.width, 800);
  EXPECT_EQ(answer.json["diagnostics"], Json::array()) << answer.json["diagnostics"].dump();
  EXPECT_EQ(answer.json["missingCharacters"], Json::array());
  EXPECT_EQ(answer.json["missingFonts"], Json::parse(R"(["No Such Face Anywhere"])"))
      << "WenQuanYi Micro Hei comes from fonts-wqy-microhei (scripts/setup.sh)";

  struct Line {
    int top, height;  // dots
    const char* text;
    char align;  // 'l', 'c', 'r'
  };
  // 14 pt is an em of 39.5 dots, 24 pt of 67.7; a line is about 1.2 em.
  const Line lines[] = {
      {24, 50, "Shipping Label", 'c'}, {120, 50, "Fragile Goods", 'r'}, {216, 84, "Parcel 42", 'r'},
      {336, 84, "Handle Care", 'c'},   {456, 52, "System Face", 'l'},   {560, 50, "Missing Face", 'r'},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(ocr(answer.image, line.top, line.height, "eng"), line.text);
    auto [left, right] = ink_columns(answer.image, line.top, line.height);
    // Side bearings keep the ink a few dots inside the advance.
    switch (line.align) {
      case 'l': EXPECT_NEAR(left, 32, 8) << line.text; break;
      case 'r': EXPECT_NEAR(right, 767, 8) << line.text; break;
      default: EXPECT_NEAR(left - 32, 767 - right, 8) << line.text; break;
    }
    EXPECT_GT(left, line.align == 'l' ? 31 : 150) << line.text;
  }
}

}  // namespace
}  // namespace tarvik
