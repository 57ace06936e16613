#pragma once

// How a barcode or QR element prints: the symbol measured by the same encoders
// the renderer draws with, fitted to the element's frame in whole dots. The
// layout puts these values in the marks; a designer can warn with them.

#include <cstdint>
#include <string_view>

#include "layout/symbol_fit.h"
#include "layout/symbols.h"
#include "label/document.h"

namespace tarvik::layout {

// The resolution of the printers every job was once written for.
inline constexpr double tspl_dots_per_mm = 8.0;
// The largest QR cell, and the largest bar, a TSPL printer takes.
inline constexpr std::uint32_t tspl_max_qr_cell = 10;
inline constexpr std::uint32_t tspl_max_bar = 10;

struct QrLayout {
  std::string_view level;  // "L", "M", "Q" or "H"
  layout::QrFit fit;          // at the printer's dots
  bool encodable = false;  // false: the fit is that of the smallest symbol
};

// At `dots_per_mm` (8 unless told): the printer's own dots.
QrLayout qr_layout(const label::QrCodeElement& e, double dots_per_mm = tspl_dots_per_mm,
                   layout::QrInput input = layout::QrInput::automatic);

struct BarcodeLayout {
  label::Symbology symbology = label::Symbology::code128;  // a linear one
  bool framed = false;    // the element has a width: bars and line fitted to the frame
  std::uint32_t height = 0;    // of the bars, dots
  std::uint32_t readable = 0;  // TSPL's human-readable argument
  std::uint32_t narrow = 2, wide = 4;
  // When framed and the content encodes: the fit to the frame.
  bool encodable = false;
  layout::BarFit width;
  layout::HeightSplit split;
};

BarcodeLayout barcode_layout(const label::BarcodeElement& e, double dots_per_mm = tspl_dots_per_mm);

}  // namespace tarvik::layout
