#pragma once

// White on black text: after a text is drawn, its box is turned over, so the
// box prints black and the text's dots white.

#include <string>

#include "label/document.h"

namespace tarvik::layout {

struct DotArea {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The area a reversed text turns over: its box (width x height), grown to
// what its lines take in a printer font, turned with the text about (x, y).
DotArea reversed_area(const label::TextElement& e, std::uint32_t dots_per_mm = 8);

}  // namespace tarvik::layout
