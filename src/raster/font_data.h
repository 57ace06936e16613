#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik::raster {

// Glyphs of the characters in glyph_code_points at one size.
struct GlyphSet {
  int width;
  int height;
  const std::uint16_t* rows;  // height rows per glyph, glyphs in the order of glyph_code_points
};

// 6 x 12, 10 x 20, 12 x 24 and 16 x 32, in that order.
extern const GlyphSet glyph_sets[4];

// The characters the glyph sets hold, ascending; printable ASCII (0x20..0x7E)
// comes first, so that its glyph index is the character less 0x20.
extern const char32_t glyph_code_points[899];

}  // namespace tarvik::raster
