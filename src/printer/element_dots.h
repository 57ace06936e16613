#pragma once

// One element's printed dots on their own, for the designer's canvas: the
// element is written alone for the printer, away from the label's edges, read
// back by that printer language's reader, and cropped to its ink. Where the ink
// stands is given from the element's own position, so a moved element needs no
// new drawing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "label/printer_model.h"
#include "platform/platform.h"
#include "label/document.h"
#include "layout/text/text_drawer.h"
#include "raster/bitmap.h"
#include "util/result.h"

namespace tarvik::printer {

struct ElementDots {
  raster::Bitmap ink;  // cropped to the black dots; 0 x 0 when nothing prints
  // The ink's top-left corner in the printer's dots from the element's (x, y) as printed.
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::vector<std::string> missing_characters;
  std::optional<std::string> left_out;  // why the element is left off the label
};

// How far from its position the element's ink is looked for, in the printer's
// dots: the label's longer side is enough, since the label cuts anything beyond.
int element_reach(const label::LabelSize& size, const label::PrinterModel& printer);

// Fails only when no writer serves `printer`, with the writer's text.
Result<ElementDots> element_dots(const label::LabelElement& element, int reach, const label::PrinterModel& printer,
                                 layout::TextDrawer& text, platform::SvgRasteriser* svg = nullptr);

}  // namespace tarvik::printer
