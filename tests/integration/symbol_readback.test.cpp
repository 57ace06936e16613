// Barcodes and QR codes fitted to their frames, and bold printer-font text,
// read back by independent decoders (zbarimg, tesseract) from what the real
// executable's render_document answers: the very job a printer would get.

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

// The reply of render_document with its PNG already decoded; the image keeps its default state
// when the reply or the PNG cannot be read.
struct Answer {
  raster::Bitmap image;
  Json json;
};

// Splices the elements, ready-made JSON, into a document whose size is in millimetres, so text
// inside them must already be valid in a JSON string. The default width of 100 mm comes back as
// 800 dots, 8 to the millimetre.
Answer render(const std::string& elements, double width = 100, double height = 40) {
  const std::string document = R"({"size":{"name":"","width":)" + std::to_string(width) + R"(,"height":)" +
                               std::to_string(height) + R"(},"elements":[)" + elements + "]}";
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "render_document", "-"}, R"({"document":)" + document + "}");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  Answer answer;
  // Exceptions are switched off, so output that is not JSON gives a value that fails is_object
  // below instead of throwing out of the test.
  answer.json = Json::parse(r.out, nullptr, false);
  if (!answer.json.is_object()) return answer;
  auto png = base64_decode(answer.json["png"].get<std::string>());
  auto image = raster::decode_png(png.value_or(""));
  EXPECT_TRUE(image.ok());
  if (image.ok()) answer.image = *image;
  return answer;
}

std::string temp_dir() {
  // mkdtemp replaces the XXXXXX in place, so pattern itself holds the new directory's name
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-symbol-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}

// Writes the image into a directory of its own, puts the PNG's path wherever the command has "{}",
// and returns the program's output without trailing blanks. The exit code is not looked at:
// callers compare the text.
std::string run_on(const raster::Bitmap& image, std::vector<std::string> command) {
  const std::string dir = temp_dir();
  const std::string path = dir + "/label.png";
  std::ofstream(path, std::ios::binary) << raster::encode_png(image);
  for (auto& arg : command) {
    if (arg == "{}") arg = path;
  }
  auto r = run_process(command);
  // The error_code form keeps a failed clean-up from throwing.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::string text = r.out;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\f' || text.back() == ' ')) text.pop_back();
  return text;
}

// The columns and rows that hold ink.
struct Ink {
  // right and bottom lie one past the last dot with ink, so right - left is a width. Without any
  // ink, left stays above right.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Ink ink_of(const raster::Bitmap& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!image.at(x, y)) continue;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink;
}

struct Symbology {
  std::string type, content;
  std::vector<std::string> read;  // what zbarimg may answer
};

TEST(SymbolReadBack, EverySymbologyDecodesAtThreeFrameWidths) {
  // The EAN and UPC contents leave out the check digit, which must appear in the text read back:
  // 400638133393 weighs 20 + 3 x 23 = 89, so its digit is 1.
  const std::vector<Symbology> symbologies = {
      {"CODE128", "TARVIK-42", {"CODE-128:TARVIK-42"}},
      {"CODE39", "TARVIK42", {"CODE-39:TARVIK42"}},
      {"EAN13", "400638133393", {"EAN-13:4006381333931"}},
      {"EAN8", "9638507", {"EAN-8:96385074"}},
      {"UPC-A", "03600029145", {"UPC-A:036000291452", "EAN-13:0036000291452"}},
      {"ITF", "1234567890", {"I2/5:1234567890"}},
      {"CODABAR", "A40156B", {"Codabar:A40156B", "CODABAR:A40156B", "Codabar:40156", "CODABAR:40156"}},
  };
  for (const auto& s : symbologies) {
    for (double width : {30.0, 50.0, 70.0}) {
      const std::string element = R"({"type":"barcode","id":"b","x":6,"y":5,"content":")" + s.content +
                                  R"(","barcodeType":")" + s.type + R"(","width":)" + std::to_string(width) +
                                  R"(,"height":20})";
      Answer answer = render(element);
      ASSERT_EQ(answer.image.width, 800);
      EXPECT_EQ(answer.json["diagnostics"], Json::array()) << s.type << answer.json["diagnostics"].dump();
      const std::string read = run_on(answer.image, {"zbarimg", "-q", "{}"});
      // The whole output has to equal one accepted answer, so a second symbol found on the label
      // would fail too.
      EXPECT_NE(std::find(s.read.begin(), s.read.end(), read), s.read.end()) << s.type << " in " << width << " mm: " << read;
      // Bars and line stay inside the frame: 48 .. 48 + width x 8, 40 .. 200.
      const Ink ink = ink_of(answer.image);
      EXPECT_GE(ink.left, 48) << s.type;
      EXPECT_LE(ink.right, 48 + static_cast<int>(width * 8)) << s.type << " in " << width << " mm";
      // In a 30 mm frame the ink must pass dot 48 + 120 = 168 and end by 288.
      EXPECT_GT(ink.right, 48 + static_cast<int>(width * 8 * 0.5)) << s.type << " in " << width << " mm fills its frame";
      EXPECT_EQ(ink.top, 40) << s.type;
      EXPECT_LE(ink.bottom, 200) << s.type;
      EXPECT_GE(ink.bottom, 195) << s.type << ": the line ends at the frame's foot";
    }
  }
}

// A turn is clockwise about the frame's top-left corner. The bars touch the frame's top edge, so
// that edge gives an exact position each time: it becomes the right side at 90 degrees, the bottom
// at 180 and the left at 270.
TEST(SymbolReadBack, RotatedBarcodeTurnsAboutItsCorner) {
  for (int rotation : {90, 180, 270}) {
    // Placed so that it stays on the label whichever way it turns about (50, 40) mm.
    const std::string element =
        R"({"type":"barcode","id":"b","x":50,"y":40,"content":"TURN-1","barcodeType":"CODE128","width":30,"height":12,"rotation":)" +
        std::to_string(rotation) + "}";
    Answer answer = render(element, 100, 80);
    EXPECT_EQ(run_on(answer.image, {"zbarimg", "-q", "{}"}), "CODE-128:TURN-1") << rotation;
    const Ink ink = ink_of(answer.image);
    // The corner (400, 320) dots stays where the frame's top-left corner is.
    if (rotation == 90) { EXPECT_EQ(ink.right, 400) << rotation; }
    // At 90 degrees the frame's left edge, where the first bar starts, has become the top.
    if (rotation == 90) { EXPECT_EQ(ink.top, 320) << rotation; }
    if (rotation == 180) { EXPECT_EQ(ink.bottom, 320) << rotation; }
    if (rotation == 270) { EXPECT_EQ(ink.left, 400) << rotation; }
  }
}

TEST(SymbolReadBack, QrCodesPrintAtTheirSize) {
  for (double size : {10.0, 18.0, 30.0}) {
    for (const char* level : {"L", "H"}) {
      const std::string element = R"({"type":"qrcode","id":"q","x":10,"y":4,"content":"https://tarvik.com/t/42","size":)" +
                                  std::to_string(size) + R"(,"errorCorrection":")" + level + R"("})";
      Answer answer = render(element, 60, 40);
      EXPECT_EQ(run_on(answer.image, {"zbarimg", "-q", "{}"}), "QR-Code:https://tarvik.com/t/42") << size << level;
      const Ink ink = ink_of(answer.image);
      const int side = ink.right - ink.left;
      // The ink itself starts at 10 mm x 8 = 80 dots: no white margin is counted into the symbol's
      // position.
      EXPECT_EQ(ink.left, 80);
      EXPECT_EQ(ink.bottom - ink.top, side);
      EXPECT_LE(side, static_cast<int>(size * 8)) << size << level;
      // The finder pattern's top row is 7 modules of ink: the cell, and with it
      // the module count. One dot more a module would overrun the size, unless
      // the cell is the printer's largest.
      int run = 0;
      while (ink.left + run < answer.image.width && answer.image.at(ink.left + run, ink.top)) ++run;
      ASSERT_EQ(run % 7, 0) << size << level;
      // The white separator after the finder pattern ends the run at 7 modules. A run of 21 dots
      // means cells of 3, and a side of 75 dots then means 25 modules, which leaves 1 when divided
      // by 4.
      const int cell = run / 7, modules = side / cell;
      EXPECT_EQ(modules % 4, 1) << size << level << ": 17 + 4 x version modules";
      // With those 25 modules in a 10 mm size, 3 dots a cell fill 75 of 80 dots, while 4 would
      // need 100.
      if (cell < 10) { EXPECT_GT((cell + 1) * modules, static_cast<int>(size * 8)) << size << level; }
    }
  }
}

// The label holds one line of text because --psm 7 makes tesseract treat the picture as a single
// line.
TEST(SymbolReadBack, BoldAndPlainPrinterFontTextRead) {
  for (const char* bold : {"false", "true"}) {
    for (const char* font : {"3", "4"}) {
      const std::string element = R"({"type":"text","id":"t","x":4,"y":4,"content":"Parcel Bold Label","fontSize":")" +
                                  std::string(font) + R"(","bold":)" + bold + "}";
      Answer answer = render(element, 100, 20);
      // Tesseract wants a margin of white round the line.
      EXPECT_EQ(run_on(answer.image, {"tesseract", "{}", "stdout", "-l", "eng", "--psm", "7"}), "Parcel Bold Label")
          << "bold " << bold << ", font " << font;
    }
  }
}

}  // namespace
}  // namespace tarvik
