#pragma once

// One element's printed dots on their own, for the designer's canvas: the
// element is compiled and rendered alone, away from the label's edges, and the
// result cropped to its ink. Where the ink stands is given from the element's
// own position, so a moved element needs no new drawing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "label/document.h"
#include "printer/raster/bitmap.h"
#include "layout/text/text_drawer.h"

namespace tarvik::tspl {

struct ElementDots {
  raster::Bitmap ink;  // cropped to the black dots; 0 x 0 when nothing prints
  // The ink's top-left corner in dots from the element's (x, y) as printed.
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::vector<std::string> missing_characters;
  std::optional<std::string> left_out;  // why the element is left off the label
};

// `reach` bounds how far from its position the element's ink is looked for, in
// dots: the label's longer side is enough, since the label cuts anything beyond.
ElementDots element_dots(const label::LabelElement& element, int reach, layout::TextDrawer& text,
                         platform::SvgRasteriser* svg = nullptr);

}  // namespace tarvik::tspl
