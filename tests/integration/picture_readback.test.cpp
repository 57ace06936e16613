// Pictures on a label read back by independent decoders (zbarimg, tesseract)
// from what the real executable renders: PNG and BMP logos, an SVG drawn by
// the librsvg module, and a picture at the 10 MB limit through the command line.

#include <gtest/gtest.h>
#include <qrencode.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "json/read.h"
#include "layout/picture.h"
#include "raster/bitmap.h"
#include "raster/png.h"
#include "layout/text/text_drawer.h"
#include "support/capture_printer.h"
#include "support/process.h"
#include "util/base64.h"

namespace tarvik {
namespace {

using json::Json;
using testing::run_process;

// Makes a new directory and returns its path, or an empty string when mkdtemp fails. mkdtemp
// writes the final name over the six X in pattern itself. The caller removes the directory.
std::string temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-picture-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}

// The QR symbol of `text`, `scale` pixels a module, with a four-module quiet zone.
raster::Bitmap qr_picture(const std::string& text, int scale) {
  // Version 0 lets the library pick the smallest symbol that holds the text, so the side of the
  // picture follows from the text's length.
  QRcode* qr = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  const int side = (qr->width + 8) * scale;
  raster::Bitmap b(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Integer division maps pixels to modules, and the 4 taken off is the quiet zone. At scale
      // 3, x 0 to 11 give -4 to -1 and stay white; x 12 to 14 give module 0.
      const int mx = x / scale - 4, my = y / scale - 4;
      // Only the lowest bit of a data byte says black or white; the higher bits describe the
      // module's role.
      if (mx >= 0 && my >= 0 && mx < qr->width && my < qr->width && (qr->data[my * qr->width + mx] & 1)) b.set(x, y);
    }
  QRcode_free(qr);
  return b;
}

std::string qr_svg(const std::string& text) {
  QRcode* qr = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  const int side = qr->width + 8;
  // The viewBox counts modules, so each black module is a square of side 1 and the picture has no
  // pixel size of its own. The white ground covers the quiet zone.
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " + std::to_string(side) + " " +
                    std::to_string(side) + "'><rect width='100%' height='100%' fill='white'/>";
  for (int y = 0; y < qr->width; ++y)
    for (int x = 0; x < qr->width; ++x)
      if (qr->data[y * qr->width + x] & 1)
        svg += "<rect x='" + std::to_string(x + 4) + "' y='" + std::to_string(y + 4) + "' width='1' height='1'/>";
  QRcode_free(qr);
  return svg + "</svg>";
}

std::string percent_encoded(const std::string& text) {
  std::string out;
  // Taken as unsigned char, since isalnum is undefined for negative values other than EOF. The
  // characters named here pass through; others become three, as a space becomes %20.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '=' || c == ':' || c == '-') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// Builds the element's JSON by hand. The id is fixed as logo, the name the leftOut checks look
// for. A non-empty extra has to begin with its own comma, since it's added straight after the
// data.
std::string image(const std::string& data, double x, double y, double width, double height, const std::string& extra = "") {
  return R"({"type":"image","id":"logo","x":)" + json::format_float(x) + R"(,"y":)" + json::format_float(y) +
         R"(,"width":)" + json::format_float(width) + R"(,"height":)" + json::format_float(height) +
         R"(,"data":)" + Json(data).dump() + extra + "}";
}

// A 4 x 6 in shipping label.
std::string label(const std::string& elements) {
  return R"({"size":{"name":"4 x 6","width":101.6,"height":152.4},"elements":[)" + elements + "]}";
}

struct Answer {
  raster::Bitmap image;
  Json json;
};

// Runs the executable with the arguments on standard input, which the dash asks for. When the
// output isn't a JSON object or the PNG can't be decoded, the image stays as constructed and the
// test goes on with its failures recorded.
Answer render(const std::string& document) {
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "render_document", "-"}, R"({"document":)" + document + "}");
  EXPECT_EQ(r.exit_code, 0) << r.out.substr(0, 300) << r.err;
  Answer answer;
  answer.json = Json::parse(r.out, nullptr, false);
  if (!answer.json.is_object()) return answer;
  auto image = raster::decode_png(base64_decode(answer.json["png"].get<std::string>()).value_or(""));
  EXPECT_TRUE(image.ok());
  if (image.ok()) answer.image = *image;
  return answer;
}

std::string scan(const raster::Bitmap& image) {
  const std::string dir = temp_dir();
  const std::string path = dir + "/label.png";
  // The unnamed stream closes at the end of this statement, so the file is complete before zbarimg
  // opens it.
  std::ofstream(path, std::ios::binary) << raster::encode_png(image);
  auto r = run_process({"zbarimg", "-q", path});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  // One line for each symbol found, made of QR-Code: and its text; empty when zbarimg finds none.
  return r.out;
}

TEST(PictureReadBack, APngLogoScansBackInEveryDitherAndTurn) {
  const std::string url = "https://tarvik.com/t/1Z999AA10123456784";
  const std::string data = "data:image/png;base64," + base64_encode(raster::encode_png(qr_picture(url, 3)));
  for (const char* extra : {"", R"(,"dither":"diffusion")", R"(,"rotation":90,"threshold":200)",
                            R"(,"rotation":180,"dither":"diffusion")", R"(,"rotation":270)"}) {
    // A QR code reads the same in any of the four turns, so one expected text serves every
    // combination of dither, threshold and rotation.
    auto answer = render(label(image(data, 50, 60, 40, 40, extra)));
    EXPECT_EQ(answer.json["leftOut"], Json::array()) << extra;
    EXPECT_EQ(scan(answer.image), "QR-Code:" + url + "\n") << extra;
  }
  // Inverted, the symbol is white on black: what prints is no longer a code
  // a scanner reads, so the setting reached the dots.
  auto inverted = render(label(image(data, 50, 60, 40, 40, R"(,"invert":true)")));
  EXPECT_EQ(scan(inverted.image), "") << "inverted";
}

TEST(PictureReadBack, TextInAPictureIsReadByOcr) {
  // Drawn with the bundled face at 64 dots, then scaled down by half on the label.
  layout::DrawnLine line = layout::bundled_text_drawer().draw("PARCEL 4711", 128, 0, 4000);
  raster::Bitmap picture(line.width + 40, line.height + 40);
  for (int y = 0; y < line.height; ++y)
    for (int x = 0; x < line.width; ++x)
      if (line.at(x, y)) picture.set(x + 20, y + 20);
  const std::string data = "data:image/png;base64," + base64_encode(raster::encode_png(picture));
  // The label is rendered at 8 dots to the millimetre, so dividing by 16 gives half size: a
  // picture 640 pixels wide becomes 40 mm, or 320 dots.
  const double width = picture.width / 16.0, height = picture.height / 16.0;
  auto answer = render(label(image(data, 5, 10, width, height, R"(,"dither":"diffusion")")));

  const std::string dir = temp_dir();
  const std::string path = dir + "/label.png";
  std::ofstream(path, std::ios::binary) << raster::encode_png(answer.image);
  // Page mode 6 tells tesseract to take the page as one block of text. The output is searched, not
  // compared, as it ends in line breaks of its own.
  auto r = run_process({"tesseract", path, "stdout", "-l", "eng", "--psm", "6"});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  EXPECT_NE(r.out.find("PARCEL 4711"), std::string::npos) << r.out << r.err;
}

TEST(PictureReadBack, AnSvgLogoIsDrawnByLibrsvg) {
  const auto module = std::filesystem::path(TARVIK_PRINT_EXE).parent_path() / "tarvik-print-svg.so";
  // The module is looked for beside the executable. A build without it can't draw an SVG, so the
  // test is skipped instead of failing.
  if (!std::filesystem::exists(module)) GTEST_SKIP() << module << " is not built";
  const std::string url = "https://tarvik.com/svg/42";
  const std::string svg = qr_svg(url);
  for (const std::string& data : {"data:image/svg+xml," + percent_encoded(svg),
                                  "data:image/svg+xml;base64," + base64_encode(svg)}) {
    auto answer = render(label(image(data, 60, 30, 50, 50, R"(,"rotation":90)")));
    EXPECT_EQ(answer.json["leftOut"], Json::array());
    EXPECT_EQ(scan(answer.image), "QR-Code:" + url + "\n");
  }
  // Not an SVG after all: left out with the reason, the label still renders.
  auto broken = render(label(image("data:image/svg+xml,%3Cnot-svg", 20, 30, 50, 50)));
  EXPECT_EQ(broken.json["leftOut"],
            Json::parse(R"([{"id":"logo","message":")" + std::string(layout::picture_unreadable_text) + R"("}])"));
  // An SVG that points at a file of this machine draws nothing from it.
  auto outside = render(label(image("data:image/svg+xml," + percent_encoded(
                                          "<svg xmlns='http://www.w3.org/2000/svg' "
                                          "xmlns:xlink='http://www.w3.org/1999/xlink' width='10' height='10'>"
                                          "<image xlink:href='file://" TARVIK_SOURCE_DIR "/resources/linux/icons/tarvik-print-48.png' "
                                          "width='10' height='10'/></svg>"),
                                      0, 0, 40, 40)));
  // The picture is the label's only element, so any dot set would have to come from the file it
  // points at.
  EXPECT_EQ(std::count(outside.image.dots.begin(), outside.image.dots.end(), 1), 0);
}

// The part of a rendered label within [x, x + w) x [y, y + h) dots.
raster::Bitmap crop(const raster::Bitmap& image, int x, int y, int w, int h) {
  raster::Bitmap out(w, h);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      if (image.at(x + col, y + row)) out.set(col, row);
  return out;
}

std::string ocr(const raster::Bitmap& image) {
  const std::string dir = temp_dir();
  const std::string path = dir + "/text.png";
  std::ofstream(path, std::ios::binary) << raster::encode_png(image);
  auto r = run_process({"tesseract", path, "stdout", "-l", "eng", "--psm", "6"});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return r.out;
}

// A shipping label as users make them: a PNG logo, an SVG code, and texts in
// two typefaces, every part read back from what the printer would print.
TEST(PictureReadBack, AShippingLabelWithLogosAndTwoTypefaces) {
  const auto module = std::filesystem::path(TARVIK_PRINT_EXE).parent_path() / "tarvik-print-svg.so";
  if (!std::filesystem::exists(module)) GTEST_SKIP() << module << " is not built";
  const std::string png_url = "https://tarvik.com/logo";
  const std::string svg_url = "https://tarvik.com/t/1Z999";
  const std::string png = "data:image/png;base64," + base64_encode(raster::encode_png(qr_picture(png_url, 3)));
  const std::string svg = "data:image/svg+xml;base64," + base64_encode(qr_svg(svg_url));
  // At 8 dots to the millimetre the texts span x 32 to 512 and the PNG starts at 528, so a crop
  // 520 wide takes in the text and none of the logo. The address begins at y 400, inside the crop
  // from 380 to 580.
  const std::string texts =
      R"({"type":"text","id":"carrier","x":4,"y":6,"width":60,"content":"TARVIK EXPRESS","fontFamily":"Work Sans",)"
      R"("fontSizePt":20,"bold":true},)"
      R"({"type":"text","id":"to","x":4,"y":50,"width":60,"content":"Ship to Hamburg\nHarbour Road 12",)"
      R"("fontFamily":"DejaVu Sans","fontSizePt":14})";
  auto answer = render(label(image(png, 66, 4, 32, 32) + "," + image(svg, 60, 100, 38, 38, R"(,"dither":"diffusion")") +
                             "," + texts));
  EXPECT_EQ(answer.json["leftOut"], Json::array());
  EXPECT_EQ(answer.json["missingFonts"], Json::array());
  const std::string codes = scan(answer.image);
  EXPECT_NE(codes.find("QR-Code:" + png_url + "\n"), std::string::npos) << codes;
  EXPECT_NE(codes.find("QR-Code:" + svg_url + "\n"), std::string::npos) << codes;
  // The texts, each read from its own part of the label.
  EXPECT_NE(ocr(crop(answer.image, 0, 0, 520, 160)).find("TARVIK EXPRESS"), std::string::npos);
  const std::string address = ocr(crop(answer.image, 0, 380, 520, 200));
  EXPECT_NE(address.find("Ship to Hamburg"), std::string::npos) << address;
  EXPECT_NE(address.find("Harbour Road 12"), std::string::npos) << address;
}

// A BMP just under 10 MB (1825 x 1825, 24-bit) crosses standard input, the
// commands, a TCP print and the stored library whole; one byte more of picture
// is refused.
TEST(PictureReadBack, APictureAtTheSizeLimitPassesTheCommandLine) {
  const int side = 1825;
  // BMP rows are padded to a multiple of 4 bytes: 1825 x 3 is 5475, so row is 5476. With 1825 rows
  // and the 54 header bytes the file comes to 9,993,754 bytes.
  const int row = (side * 3 + 3) & ~3;
  std::string bmp = "BM";
  // BMP fields are little-endian, so the low byte goes first whatever the machine's own order.
  auto put32 = [&bmp](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto put16 = [&bmp](std::uint16_t v) {
    bmp.push_back(static_cast<char>(v));
    bmp.push_back(static_cast<char>(v >> 8));
  };
  // The comma operator runs these from left to right, which keeps the header fields in order. The
  // 54 bytes are the file header of 14 and the info header of 40.
  put32(54 + row * side), put32(0), put32(54), put32(40), put32(side), put32(side), put16(1), put16(24), put32(0);
  put32(row * side), put32(2835), put32(2835), put32(0), put32(0);
  // A QR symbol, 25 pixels a module, over noise the threshold drops (light greys).
  const auto qr = qr_picture("LIMIT-10MB", 25);
  std::uint32_t noise = 12345;
  // A positive height in the header means the bottom row is stored first, so y counts down.
  for (int y = side - 1; y >= 0; --y) {
    for (int x = 0; x < side; ++x) {
      // Unsigned overflow wraps, and the start value is fixed, so the noise is the same in every
      // run.
      noise = noise * 1103515245 + 12345;
      const bool black = x < qr.width && y < qr.height && qr.at(x, y);
      // Black modules get 0 to 39 and the rest 200 to 255, which leaves a wide gap between them
      // for the threshold.
      const auto v = static_cast<char>(black ? (noise >> 16) % 40 : 200 + (noise >> 16) % 56);
      bmp.append(3, v);
    }
    bmp.append(static_cast<std::size_t>(row - side * 3), '\0');
  }
  ASSERT_LE(bmp.size(), layout::max_picture_bytes);
  ASSERT_GT(bmp.size(), 9'990'000u);
  const std::string data = "data:image/bmp;base64," + base64_encode(bmp);
  const std::string document = label(image(data, 5, 5, 90, 90));

  auto answer = render(document);
  EXPECT_EQ(answer.json["leftOut"], Json::array());
  EXPECT_EQ(scan(answer.image), "QR-Code:LIMIT-10MB\n");

  testing::CapturePrinter printer;
  ASSERT_TRUE(printer.ok()) << printer.error();
  const std::string target = R"({"type":"tcp","ip":"127.0.0.1","port":)" + std::to_string(printer.port()) + "}";
  auto printed = run_process({TARVIK_PRINT_EXE, "invoke", "print_document", "-"},
                             R"({"target":)" + target + R"(,"document":)" + document + "}");
  EXPECT_EQ(printed.out, "null\n") << printed.err;
  ASSERT_TRUE(printer.wait_for_jobs(1, std::chrono::seconds(10)));
  // 5 mm at 8 dots is 40, and 90 mm is 720 dots, which take 90 bytes a row.
  EXPECT_NE(printer.jobs().front().find("BITMAP 40,40,90,720,1,"), std::string::npos);

  // The library keeps it: the saved labels' key holds it whole.
  const std::string home = temp_dir();
  const std::string saved = "[" + document + "]";
  // Both commands get the same XDG_DATA_HOME, a fresh temporary directory, so the value has to
  // pass from one process to the next through what is stored there.
  auto stored = run_process({TARVIK_PRINT_EXE, "invoke", "write_stored_key", "-"},
                            Json{{"key", "tarvik_saved_custom_labels"}, {"value", saved}}.dump(), {{"XDG_DATA_HOME", home}});
  EXPECT_EQ(stored.out, "null\n") << stored.err;
  auto read = run_process({TARVIK_PRINT_EXE, "invoke", "read_stored_data", "{}"}, {}, {{"XDG_DATA_HOME", home}});
  auto values = Json::parse(read.out, nullptr, false);
  ASSERT_TRUE(values.is_object()) << read.out.substr(0, 300) << read.err;
  EXPECT_EQ(values["values"]["tarvik_saved_custom_labels"], saved);
  std::error_code ec;
  std::filesystem::remove_all(home, ec);

  // The ASSERT_LE above keeps this subtraction from wrapping. The result is exactly one byte over
  // the limit, and the added zeros lie behind the pixels, so the picture is otherwise unchanged.
  bmp.append(layout::max_picture_bytes + 1 - bmp.size(), '\0');
  auto over = render(label(image("data:image/bmp;base64," + base64_encode(bmp), 5, 5, 90, 90)));
  EXPECT_EQ(over.json["leftOut"],
            Json::parse(R"([{"id":"logo","message":")" + std::string(layout::picture_too_big_text) + R"("}])"));
}

// `tarvik-print print` prints what it can and says which picture it left out.
TEST(PictureReadBack, ThePrintCommandNamesAPictureItLeavesOut) {
  const std::string dir = temp_dir();
  const std::string good = "data:image/png;base64," + base64_encode(raster::encode_png(qr_picture("CLI", 2)));
  std::string broken = image("data:image/gif;base64,R0lGODlh", 0, 0, 10, 10);
  // image() names each picture logo. The first match is the id, which stands before the data, and
  // the 6 covers the word with its two quotes.
  broken.replace(broken.find("\"logo\""), 6, "\"stamp\"");
  std::ofstream(dir + "/label.json") << label(image(good, 10, 10, 30, 30) + "," + broken);
  testing::CapturePrinter printer;
  ASSERT_TRUE(printer.ok()) << printer.error();
  auto r = run_process({TARVIK_PRINT_EXE, "print", dir + "/label.json", "--tcp", "127.0.0.1:" + std::to_string(printer.port())});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The whole of standard error is compared, so any further message would fail the test too.
  EXPECT_EQ(r.err, "tarvik-print print: the picture \"stamp\" is left out: " + std::string(layout::picture_unreadable_text) + "\n");
  ASSERT_TRUE(printer.wait_for_jobs(1, std::chrono::seconds(10)));
  const std::string job = printer.jobs().front();
  // 10 mm at 8 dots is 80, and 30 mm is 240 dots or 30 bytes a row. A BITMAP after this one would
  // move the rfind position and fail the check.
  EXPECT_EQ(job.find("BITMAP 80,80,30,240,1,"), job.rfind("BITMAP")) << "one BITMAP, the readable picture";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tarvik
