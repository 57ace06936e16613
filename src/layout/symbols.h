#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "label/symbology.h"
#include "raster/bitmap.h"
#include "util/result.h"

namespace tarvik::layout {

using raster::Bitmap;

struct BarcodeRequest {
  label::Symbology symbology = label::Symbology::code128;  // a linear one
  std::string_view content;  // bytes as the job carries them
  int height = 0;            // bars, dots
  int readable = 0;          // 0 none; 1 left, 2 centred, 3 right under the bars
  int narrow = 1;            // dots
  int wide = 2;              // dots; for the symbologies built of narrow and wide elements
};

// Whether the linear encoder draws this symbology (the two-dimensional ones it does not).
bool is_linear(label::Symbology symbology);

// The rows the human-readable line takes under the bars: a gap of two dots and
// a line of font "2".
inline constexpr int human_readable_height = 22;

// A symbol's widths at one dot per module, as draw_barcode encodes it.
struct BarcodeMeasure {
  bool narrow_and_wide = false;  // built of narrow and wide elements, not of modules
  int modules = 0;               // all runs, in modules
  int narrow_elements = 0;       // runs of one module
  int wide_elements = 0;         // longer runs
  int text_width = 0;            // the human-readable line, dots
};

// Fails as draw_barcode would.
Result<BarcodeMeasure> measure_barcode(label::Symbology symbology, std::string_view content);

// Why a printer cannot encode `content` in `symbology`, or nullopt when it can.
std::optional<std::string> unencodable(label::Symbology symbology, std::string_view content);

// Columns [left, right) and rows [top, bottom) of an unturned item.
struct Window {
  std::int64_t left = 0, right = 0, top = 0, bottom = 0;
};

// The part of a whole symbol of `width` x `height` dots that was drawn: `image`
// holds its columns from `left` and rows from `top`.
struct SymbolPart {
  Bitmap image;
  int left = 0, top = 0;
  int width = 0, height = 0;
};

// The unturned symbol, bars from the top, the human-readable line below them;
// only the part inside `part` is drawn, so that a symbol larger than the label
// never allocates more than the label's dots. Fails with the reason when the
// content does not fit the symbology.
Result<SymbolPart> draw_barcode(const BarcodeRequest& barcode, const Window& part);

// How the content is put into segments: as the encoder chooses (numeric,
// alphanumeric and byte runs), or all of it as bytes, as ZPL's manual byte
// input asks every printer to.
enum class QrInput { automatic, bytes };

// The unturned QR symbol without quiet zone, `cell` dots per module. `level`
// is one of 'L', 'M', 'Q', 'H'.
Result<Bitmap> draw_qr_code(std::string_view content, char level, int cell, QrInput input = QrInput::automatic);

// The modules on a side of that symbol; fails as draw_qr_code would.
Result<int> qr_modules(std::string_view content, char level, QrInput input = QrInput::automatic);

}  // namespace tarvik::layout
