#pragma once

// The data of ^GFA: hex with ZPL's ASCII compression, or :Z64: (zlib, base64).

#include <cstdint>
#include <string_view>

#include "raster/bitmap.h"
#include "util/result.h"

namespace tarvik::zpl {

// `total` bytes, `row_bytes` to a row; 1 bits are black, the leftmost dot in the high bit.
Result<raster::Bitmap> read_graphic_field(std::string_view data, std::uint32_t total, std::uint32_t row_bytes);

}  // namespace tarvik::zpl
