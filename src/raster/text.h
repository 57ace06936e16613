#pragma once

#include <optional>
#include <string_view>

#include "raster/bitmap.h"

namespace tarvik::raster {

// One of the printer's five built-in bitmap fonts, "1" to "5": cells of
// 8 x 12, 12 x 20, 16 x 24, 24 x 32 and 32 x 48 dots.
struct BuiltInFont {
  int cell_width;
  int cell_height;
};

std::optional<BuiltInFont> built_in_font(std::string_view name);

struct TextImage {
  Bitmap image;
  bool unknown_characters = false;  // bytes outside printable ASCII, drawn as hollow boxes
};

// `text` in one line of cells, each cell widened by `x_multiplier` and heightened
// by `y_multiplier`, unturned.
TextImage draw_text(std::string_view text, const BuiltInFont& font, int x_multiplier, int y_multiplier);

// Whether the glyphs the fonts are drawn from hold `c` (Latin, Greek, Cyrillic
// and symbols, beyond ASCII too).
bool has_glyph(char32_t c);

// The same for characters, each from its own glyph of those, one cell each;
// a character without one is a hollow box.
TextImage draw_characters(std::u32string_view text, const BuiltInFont& font, int x_multiplier, int y_multiplier);

}  // namespace tarvik::raster
