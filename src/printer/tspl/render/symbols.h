#pragma once

#include <string>
#include <string_view>

#include "printer/tspl/render/bitmap.h"
#include "util/result.h"

namespace tarvik::tspl::render {

struct BarcodeRequest {
  std::string_view type;     // TSPL type name: "128", "39", "EAN13", "EAN8", "UPCA", "25", "CODA"
  std::string_view content;  // bytes as the job carries them
  int height = 0;            // bars, dots
  int readable = 0;          // 0 none; 1 left, 2 centred, 3 right under the bars
  int narrow = 1;            // dots
  int wide = 2;              // dots; for the symbologies built of narrow and wide elements
};

// Whether the renderer draws this TSPL barcode type.
bool known_barcode_type(std::string_view type);

// The unturned symbol, bars from the top, the human-readable line below them.
// Fails with the encoder's own text when the content does not fit the symbology.
Result<Bitmap> draw_barcode(const BarcodeRequest& barcode);

// The unturned QR symbol without quiet zone, `cell` dots per module. `level`
// is one of 'L', 'M', 'Q', 'H'.
Result<Bitmap> draw_qr_code(std::string_view content, char level, int cell);

}  // namespace tarvik::tspl::render
