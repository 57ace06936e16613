#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "raster/bitmap.h"
#include "util/result.h"

namespace tarvik::raster {

enum class Paper { white, clear };

// A 1-bit greyscale PNG: black dots black, the rest white, or clear (a picture laid over
// others, as the designer's canvas lays each element's dots).
std::string encode_png(const Bitmap& image, Paper paper = Paper::white);

// Reads any PNG back into dots: a pixel darker than half grey is black.
Result<Bitmap> decode_png(std::string_view bytes);

}  // namespace tarvik::raster
