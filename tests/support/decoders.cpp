/*
 * Writes a bitmap as a PNG into a scratch folder, runs an external decoder on it and returns what
 * was read as text. zbar's raw output only loses its trailing line ends, while ZXing's is rebuilt
 * from a hex dump. Failures come back as text in parentheses, so a comparison shows them. Decoding
 * never turns the image; callers do that first.
 */
#include "support/decoders.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "raster/png.h"
#include "support/process.h"

namespace tarvik::testing {

namespace {

std::string zxing_bytes(const std::string& out, bool* gs1) {
  // Set before the early return, so a failed read also leaves a definite value.
  if (gs1) *gs1 = out.find("Content:    GS1") != std::string::npos;
  // Bytes:      30 31 ... as hex, unambiguous about separators.
  const auto at = out.find("Bytes:");
  if (at == std::string::npos) return "(nothing read)\n" + out;
  std::string text;
  std::size_t i = at + 6;
  const std::size_t end = out.find('\n', i);
  while (i < end) {
    while (i < end && out[i] == ' ') ++i;
    if (i + 1 >= end) break;
    text.push_back(static_cast<char>(std::stoi(out.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return text;
}

}  // namespace

std::string decoded(const raster::Bitmap& image, Decoder decoder, bool* gs1) {
  std::string dir = (std::filesystem::temp_directory_path() / "tarvik-decode-XXXXXX").string();
  if (!mkdtemp(dir.data())) return "(no scratch folder)";
  const std::string path = dir + "/label.png";
  std::ofstream(path, std::ios::binary) << raster::encode_png(image);
  std::string text;
  if (decoder == Decoder::zbar) {
    text = run_process({"zbarimg", "-q", "--raw", path}).out;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) text = "(nothing read)";
  } else {
    auto r = run_process({"ZXingReader", "-ispure", path});
    // -ispure expects nothing but one clean symbol in the image; if that reads no text, the full
    // search is tried.
    if (r.out.find("Text:") == std::string::npos) r = run_process({"ZXingReader", path});
    text = zxing_bytes(r.out, gs1);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return text;
}

raster::Bitmap upright(const raster::Bitmap& image, int rotation) {
  if (rotation == 0) return image;
  const bool swap = rotation == 90 || rotation == 270;
  raster::Bitmap out(swap ? image.height : image.width, swap ? image.width : image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Only set dots are copied, so this relies on a new bitmap starting blank.
      if (!image.at(x, y)) continue;
      // Turn anticlockwise by `rotation`.
      switch (rotation) {
        // In a 4 by 3 image turned by 90, dot (0,0) goes to (0,3), the bottom left of the 3 by 4
        // result.
        case 90: out.set(y, image.width - 1 - x); break;
        case 180: out.set(image.width - 1 - x, image.height - 1 - y); break;
        default: out.set(image.height - 1 - y, x); break;
      }
    }
  return out;
}

}  // namespace tarvik::testing
