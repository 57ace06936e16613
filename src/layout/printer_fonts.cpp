/*
 * Turns a text element's size into a printer font, multiplier and line step through one table.
 * Absent or odd sizes fall back to an entry of that table, so a lookup always yields a font.
 */
#include "layout/printer_fonts.h"

namespace tarvik::layout {

namespace {

struct Size {
  std::string_view font;
  std::uint32_t multiplier;
  std::uint32_t line_step;
};

// Sizes 1 to 5; 4 is font 3 doubled, 5 font 4 doubled.
constexpr Size kSizes[] = {{"1", 1, 16}, {"2", 1, 24}, {"3", 1, 30}, {"3", 2, 76}, {"4", 2, 104}};
constexpr std::size_t kDefaultSize = 2;
constexpr std::size_t kOtherNumber = 3;

// Like parsing an unsigned 32-bit number: one optional "+", then at least one
// digit and nothing else.
std::optional<std::uint32_t> parse_u32(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so a long run of digits cannot overflow the 64-bit sum.
    if (n > 4294967295u) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

// Returns a position counted from one: "+4" gives 4, "0" and "9" give 3, "abc" or a number beyond
// 32 bits gives 2.
std::size_t size_of(const std::optional<std::string>& font_size) {
  if (!font_size) return kDefaultSize;
  auto n = parse_u32(*font_size);
  if (!n) return kDefaultSize;
  return *n >= 1 && *n <= std::size(kSizes) ? *n : kOtherNumber;
}

}  // namespace

raster::BuiltInFont printer_font_cell(std::string_view font) {
  if (auto cell = raster::built_in_font(font)) return *cell;
  // Dereferenced unchecked, so the default size's font must stay among the built-in ones.
  return *raster::built_in_font(kSizes[kDefaultSize - 1].font);
}

PrinterFont printer_font(const std::optional<std::string>& font_size) {
  const Size& size = kSizes[size_of(font_size) - 1];
  return {size.font, size.multiplier, size.line_step, printer_font_cell(size.font)};
}

}  // namespace tarvik::layout
