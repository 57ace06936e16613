/*
 * Works out which rectangle of dots to turn over for a reversed text. The element's box is
 * converted from millimetres, grown to the text's size if a printer font is used, turned about (x,
 * y), and cut at the label's left and top edges. The sums are signed 64-bit because a turned box
 * can start below zero; only the finished values are narrowed to unsigned.
 */
#include "layout/text_reverse.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "layout/label_layout.h"
#include "layout/text_layout.h"

namespace tarvik::layout {

namespace {

struct Cell {
  std::int64_t width;
  std::int64_t height;
  std::int64_t line_step;
};

// The dots one character of each font size takes, as the compiler prints it
// (size 4 is font 3 doubled, size 5 font 4 doubled).
Cell cell_of(const std::optional<std::string>& font_size) {
  constexpr Cell kDefault{12, 20, 24};
  if (!font_size) return kDefault;
  std::string_view s = *font_size;
  // from_chars takes no leading plus, so "+3" is read as 3. Text with anything after the digits,
  // such as "3x", gets the default cell.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  unsigned n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return kDefault;
  switch (n) {
    case 1: return {8, 12, 16};
    case 2: return kDefault;
    case 3: return {16, 24, 30};
    case 4: return {32, 48, 76};
    case 5: return {48, 64, 104};
    default: return {16, 24, 30};
  }
}

// An absent side counts as 0, so without a box only printer-font lines can give the area a size.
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
  const bool printer_font = !e.font_family || *e.font_family == "printer";
  if (printer_font) {
    const Cell cell = cell_of(e.font_size);
    std::string_view rest = e.content;
    std::int64_t lines = 0;
    std::int64_t widest = 0;
    while (!rest.empty()) {
      widest = std::max<std::int64_t>(widest, static_cast<std::int64_t>(take_content_line(rest).size()));
      ++lines;
    }
    if (lines > 0) {
      w = std::max(w, widest * cell.width);
      // The last line adds its height, not a full step: three lines of size 2 take 2 * 24 + 20 =
      // 68 dots.
      h = std::max(h, (lines - 1) * cell.line_step + cell.height);
    }
  }
  const std::int64_t x = layout::dots(e.x, dots_per_mm);
  const std::int64_t y = layout::dots(e.y, dots_per_mm);
  std::int64_t x0 = x, y0 = y, aw = w, ah = h;
  // With (x, y) = (100, 50), w = 40 and h = 20, the corner and size become (80, 50) 20x40 at 90,
  // (60, 30) 40x20 at 180, and (100, 10) 20x40 at 270.
  switch (e.rotation.value_or(0)) {
    case 90: x0 = x - h, aw = h, ah = w; break;
    case 180: x0 = x - w, y0 = y - h; break;
    case 270: y0 = y - w, aw = h, ah = w; break;
    default: break;
  }
  // What lies left of or above the label cannot be turned over.
  if (x0 < 0) aw += x0, x0 = 0;
  // A box from -10 with height 40 becomes 0 with height 30. One wholly above the label ends up
  // negative, which clamp_u32 makes 0.
  if (y0 < 0) ah += y0, y0 = 0;
  return {clamp_u32(x0), clamp_u32(y0), clamp_u32(aw), clamp_u32(ah)};
}

}  // namespace tarvik::layout
