/*
 * Converts frame sizes from millimetres to whole dots, then divides them among modules, bars and
 * text, rounding cells and narrow bars down.
 */
#include "layout/symbol_fit.h"

#include <algorithm>
#include <cmath>

namespace tarvik::layout {

std::uint32_t to_dots(double mm, double dots_per_mm) {
  double d = std::round(mm * dots_per_mm);
  // Negated so that NaN, which fails every such comparison, also lands here.
  if (!(d > 0)) return 0;
  // Tested before the cast, which is undefined for a double out of range.
  if (d >= 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(d);
}

QrFit fit_qr(std::uint32_t modules, double size_mm, double dots_per_mm, std::uint32_t max_cell) {
  const std::uint64_t side = to_dots(size_mm, dots_per_mm);
  const std::uint64_t n = std::max<std::uint32_t>(modules, 1);
  QrFit out;
  // Division rounds down: 160 dots over 21 modules give a cell of 7, 147 dots printed.
  out.cell = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(side / n, 1, std::max<std::uint32_t>(max_cell, 1)));
  const std::uint64_t printed = n * out.cell;
  out.side = static_cast<std::uint32_t>(std::min<std::uint64_t>(printed, 4294967295u));
  // Uses the 64-bit product, since the saturated side could hide an overrun.
  out.fits = printed <= side;
  return out;
}

BarFit fit_bars(std::uint32_t units, std::uint32_t ratio, std::uint32_t text_width, double width_mm,
                double dots_per_mm, std::uint32_t max_wide) {
  const std::uint64_t frame = to_dots(width_mm, dots_per_mm);
  const std::uint64_t n = std::max<std::uint32_t>(units, 1);
  const std::uint32_t r = std::max<std::uint32_t>(ratio, 1);
  // Capping the narrow bar caps the wide one: 10 at ratio 2 allows 5.
  const std::uint32_t max_narrow = std::max<std::uint32_t>(max_wide / r, 1);
  BarFit out;
  out.narrow = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(frame / n, 1, max_narrow));
  out.wide = out.narrow * r;
  const std::uint64_t bars = n * out.narrow;
  // Text wider than the bars decides the fit.
  const std::uint64_t ink = std::max<std::uint64_t>(bars, text_width);
  out.bars = static_cast<std::uint32_t>(std::min<std::uint64_t>(bars, 4294967295u));
  out.ink = static_cast<std::uint32_t>(std::min<std::uint64_t>(ink, 4294967295u));
  out.fits = ink <= frame;
  return out;
}

HeightSplit split_height(double height_mm, double dots_per_mm, std::uint32_t text_height) {
  const std::uint32_t frame = to_dots(height_mm, dots_per_mm);
  HeightSplit out;
  out.text = text_height;
  // Strictly greater, so bars keep a dot and the subtraction cannot wrap.
  out.fits = frame > text_height;
  out.bars = out.fits ? frame - text_height : 1;
  return out;
}

}  // namespace tarvik::layout
