#pragma once

// Independent decoders reading a drawn label: zbarimg for linear codes and QR,
// ZXingReader for the two-dimensional symbols.

#include <string>

#include "raster/bitmap.h"

namespace tarvik::testing {

enum class Decoder { zbar, zxing };

// The text of the first symbol read ("(nothing read)" and the decoder's output
// when none is); with ZXing the bytes as read, `gs1` told whether it was GS1 content.
std::string decoded(const raster::Bitmap& image, Decoder decoder, bool* gs1 = nullptr);

// The image turned back upright from `rotation` clockwise: ZXing's Data Matrix
// and MaxiCode readers of this version look for upright symbols only.
raster::Bitmap upright(const raster::Bitmap& image, int rotation);

}  // namespace tarvik::testing
