#pragma once

// Reads ZPL II formats into images at the printer's dots: the commands our
// writer uses, each read as a Zebra printer reads it. Anything else is
// reported with its byte position and left undrawn; nothing is guessed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "printer/tspl/reader.h"

namespace tarvik::zpl {

struct ZplDiagnostic {
  std::size_t position = 0;  // byte offset of the command in the job
  std::string message;
};

struct ZplLabel {
  raster::Bitmap image;
  std::uint32_t copies = 1;
  bool cut = false;  // ^MMC
  bool fed = false;  // a blank label slewed by ~PH (no image)
};

struct ZplResult {
  std::vector<ZplLabel> labels;  // one per ^XA ... ^XZ format
  std::vector<ZplDiagnostic> diagnostics;
};

// The largest label drawn, in dots a side (a 600 dpi printer, 1 m long).
inline constexpr int max_zpl_side = 24000;

ZplResult render_zpl_job(std::string_view job);

}  // namespace tarvik::zpl
