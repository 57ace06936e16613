#pragma once

// How large a barcode or QR symbol prints in a frame the designer drew: whole
// dots per module, at any resolution, for any printer language. Pure
// arithmetic on what the encoders measured.

#include <cstdint>

namespace tarvik::layout {

// Millimetres to dots at `dots_per_mm`, halves away from zero, saturating into
// 0..4294967295 (NaN and negatives give 0).
std::uint32_t to_dots(double mm, double dots_per_mm);

struct QrFit {
  std::uint32_t cell = 1;  // dots per module
  std::uint32_t side = 0;  // printed side, dots
  bool fits = false;       // the side is within the frame
};

// The largest cell, at most `max_cell`, with which `modules` modules fit a side
// of `size_mm`; at least 1, even when the symbol then overruns the side.
QrFit fit_qr(std::uint32_t modules, double size_mm, double dots_per_mm, std::uint32_t max_cell);

struct BarFit {
  std::uint32_t narrow = 1;  // dots
  std::uint32_t wide = 2;    // dots, `ratio` narrow bars
  std::uint32_t bars = 0;    // width of the bars, dots
  std::uint32_t ink = 0;     // width of bars and human-readable line together, dots
  bool fits = false;         // the ink is within the frame
};

// The largest narrow bar with which a symbol `units` narrow bars wide (a wide
// element counting `ratio`) fits `width_mm`, its wide bar `ratio` times it and
// at most `max_wide`; at least 1. `text_width` is the human-readable line's
// width in dots (0 without one), which does not change with the bars.
BarFit fit_bars(std::uint32_t units, std::uint32_t ratio, std::uint32_t text_width, double width_mm,
                double dots_per_mm, std::uint32_t max_wide);

struct HeightSplit {
  std::uint32_t bars = 1;  // bar height, dots
  std::uint32_t text = 0;  // the human-readable line below them, dots
  bool fits = false;       // bars of at least one dot and the line within the frame
};

// The frame's height shared between the bars and the line of `text_height`
// dots under them (0 without one); the bars keep at least one dot.
HeightSplit split_height(double height_mm, double dots_per_mm, std::uint32_t text_height);

}  // namespace tarvik::layout
