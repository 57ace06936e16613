#pragma once

#include <cstdint>

namespace tarvik::tspl::render {

// Glyphs of the printable ASCII characters (0x20..0x7E) at one size.
struct GlyphSet {
  int width;
  int height;
  const std::uint16_t* rows;  // height rows per glyph, glyphs in character order
};

// 6 x 12, 10 x 20, 12 x 24 and 16 x 32, in that order.
extern const GlyphSet glyph_sets[4];

}  // namespace tarvik::tspl::render
