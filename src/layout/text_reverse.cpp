/*
 * Computes the rectangle of dots that a reversed text inverts. The millimetre box is converted to
 * dots, enlarged in a printer font to hold the content's lines, then rotated about its anchor.
 * Only overhang past the top and left edges is cut off here.
 */
#include "layout/text_reverse.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "layout/label_layout.h"
#include "layout/printer_fonts.h"
#include "layout/text_layout.h"

namespace tarvik::layout {

namespace {

std::int64_t box_side(const std::optional<double>& mm, std::uint32_t per_mm) {
  return mm ? static_cast<std::int64_t>(layout::dots(*mm, per_mm)) : 0;
}

std::uint32_t clamp_u32(std::int64_t v) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 4294967295));
}

}  // namespace

DotArea reversed_area(const label::TextElement& e, std::uint32_t dots_per_mm) {
  std::int64_t w = box_side(e.width, dots_per_mm);
  std::int64_t h = box_side(e.height, dots_per_mm);
  const bool in_printer_font = !e.font_family || *e.font_family == "printer";
  if (in_printer_font) {
    const PrinterFont font = printer_font(e.font_size);
    std::string_view rest = e.content;
    std::int64_t lines = 0;
    std::int64_t widest = 0;
    while (!rest.empty()) {
      widest = std::max<std::int64_t>(widest, static_cast<std::int64_t>(take_content_line(rest).size()));
      ++lines;
    }
    if (lines > 0) {
      w = std::max<std::int64_t>(w, widest * font.cell_width());
      // The last line needs a full cell, not a step: 3 lines with step 30 and cell 24 take 2 * 30
      // + 24 = 84.
      h = std::max<std::int64_t>(h, (lines - 1) * std::int64_t{font.line_step} + font.cell_height());
    }
  }
  const std::int64_t x = layout::dots(e.x, dots_per_mm);
  const std::int64_t y = layout::dots(e.y, dots_per_mm);
  std::int64_t x0 = x, y0 = y, aw = w, ah = h;
  // For x = 100, y = 50, w = 80, h = 24, a turn of 90 gives x0 = 76, y0 = 50, 24 wide, 80 high.
  switch (e.rotation.value_or(0)) {
    case 90: x0 = x - h, aw = h, ah = w; break;
    case 180: x0 = x - w, y0 = y - h; break;
    case 270: y0 = y - w, aw = h, ah = w; break;
    default: break;
  }
  // What lies left of or above the label cannot be turned over.
  if (x0 < 0) aw += x0, x0 = 0;
  if (y0 < 0) ah += y0, y0 = 0;
  // A box wholly left of or above the label has a negative side by now, which becomes 0.
  return {clamp_u32(x0), clamp_u32(y0), clamp_u32(aw), clamp_u32(ah)};
}

}  // namespace tarvik::layout
