// Every symbology beyond the first seven, compiled to TSPL, drawn by the
// renderer as render_document draws it, and read back by independent
// decoders: ZXingReader (Data Matrix, PDF417, Aztec, MaxiCode, GS1 content
// reported as such) and zbarimg (ITF-14), at two frame sizes and each rotation.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "json/read.h"
#include "printer/tspl/compiler.h"
#include "printer/tspl/render/png.h"
#include "printer/tspl/render/renderer.h"
#include "support/process.h"

namespace tarvik {
namespace {

using json::Json;
using testing::run_process;

struct Symbol {
  const char* type;
  const char* content;
  double sizes[2][2];    // two frames, width x height in mm
  const char* decoder;   // "zxing" or "zbar"
  const char* expected;  // the decoder's text
  bool gs1;              // ZXing reports GS1 content
};

// GS1 symbols carry the element string without parentheses, a group separator
// after a variable-length field that another follows.
const Symbol kSymbols[] = {
    {"DATAMATRIX", "Part 4711-A/rev 3", {{12, 12}, {25, 25}}, "zxing", "Part 4711-A/rev 3", false},
    {"gs1-datamatrix", "(01)09501101530003(10)AB-123(17)270101", {{14, 14}, {30, 30}}, "zxing",
     "0109501101530003" "10AB-123\x1d" "17270101", true},
    {"PDF417", "SHIP TO: ACME 12 HARBOUR RD", {{45, 12}, {80, 30}}, "zxing", "SHIP TO: ACME 12 HARBOUR RD", false},
    {"Aztec", "TICKET 0042 ROW 7 SEAT 12", {{12, 12}, {24, 24}}, "zxing", "TICKET 0042 ROW 7 SEAT 12", false},
    {"MAXICODE", "PARCEL 1Z999AA10123456784", {{28, 27}, {40, 40}}, "zxing", "PARCEL 1Z999AA10123456784", false},
    {"GS1-128", "(00)106141411234567897(420)12345", {{70, 20}, {100, 32}}, "zxing",
     "00106141411234567897" "42012345", true},
    {"ITF14", "1540014128876", {{60, 20}, {100, 32}}, "zbar", "15400141288763", false},
};

std::string temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-symbols-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}

// The label turned back upright: ZXing's Data Matrix and MaxiCode readers of
// this version look for upright symbols only.
tspl::render::Bitmap upright(const tspl::render::Bitmap& image, int rotation) {
  if (rotation == 0) return image;
  const bool swap = rotation == 90 || rotation == 270;
  tspl::render::Bitmap out(swap ? image.height : image.width, swap ? image.width : image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!image.at(x, y)) continue;
      // Turn anticlockwise by `rotation`.
      switch (rotation) {
        case 90: out.set(y, image.width - 1 - x); break;
        case 180: out.set(image.width - 1 - x, image.height - 1 - y); break;
        default: out.set(image.height - 1 - y, x); break;
      }
    }
  return out;
}

std::string decoded(const Symbol& s, const std::string& png_path, bool* gs1) {
  if (std::string(s.decoder) == "zbar") {
    auto r = run_process({"zbarimg", "-q", "--raw", png_path});
    std::string out = r.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  auto r = run_process({"ZXingReader", "-ispure", png_path});
  if (r.out.find("Text:") == std::string::npos) r = run_process({"ZXingReader", png_path});
  *gs1 = r.out.find("Content:    GS1") != std::string::npos;
  // Bytes:      30 31 ... as hex, unambiguous about separators.
  const auto at = r.out.find("Bytes:");
  if (at == std::string::npos) return "(nothing read)\n" + r.out;
  std::string text;
  std::size_t i = at + 6;
  const std::size_t end = r.out.find('\n', i);
  while (i < end) {
    while (i < end && r.out[i] == ' ') ++i;
    if (i + 1 >= end) break;
    text.push_back(static_cast<char>(std::stoi(r.out.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return text;
}

TEST(SymbologyReadback, EveryNewSymbologyDecodesAtTwoSizesAndEachRotation) {
  const std::string dir = temp_dir();
  ASSERT_FALSE(dir.empty());
  for (const auto& s : kSymbols) {
    for (const auto& size : s.sizes) {
      for (int rotation : {0, 90, 180, 270}) {
        const std::string name = std::string(s.type) + " " + json::format_float(size[0]) + "x" +
                                 json::format_float(size[1]) + " mm at " + std::to_string(rotation);
        // Placed so that each turn about (x, y) stays on the 250 x 250 mm label.
        Json document = {{"size", {{"name", ""}, {"width", 250}, {"height", 250}}},
                         {"elements",
                          {{{"type", "barcode"},
                            {"id", "b"},
                            {"x", 125},
                            {"y", 125},
                            {"content", s.content},
                            {"barcodeType", s.type},
                            {"width", size[0]},
                            {"height", size[1]},
                            {"rotation", rotation},
                            {"showText", true}}}}};
        auto read = tspl::read_label_document(document);
        ASSERT_TRUE(read) << read.error();
        const std::string job = tspl::compile_tspl_job(*read, std::nullopt);
        auto rendered = tspl::render::render_tspl_job(job);
        ASSERT_EQ(rendered.labels.size(), 1u) << name << "\n" << job;
        for (const auto& d : rendered.diagnostics) ADD_FAILURE() << name << ": line " << d.line << ": " << d.message << "\n" << job;
        const std::string path = dir + "/symbol.png";
        {
          std::ofstream out(path, std::ios::binary);
          out << tspl::render::encode_png(upright(rendered.labels[0].image, rotation));
        }
        bool gs1 = false;
        EXPECT_EQ(decoded(s, path, &gs1), s.expected) << name << "\n" << job;
        EXPECT_EQ(gs1, s.gs1) << name;
      }
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
