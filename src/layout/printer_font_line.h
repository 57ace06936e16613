#pragma once

// A printer-font line the printer cannot print itself (characters beyond
// ASCII) drawn as the printer's font would look: the same glyphs the renderer
// draws the built-in fonts with, in the same cells, and a system face only for
// the characters those glyphs lack.

#include <string_view>

#include "raster/text.h"
#include "layout/text/text_drawer.h"
#include "layout/text_bitmap.h"

namespace tarvik::layout {

// The columns [window_left, window_left + window_width) of `utf8` (one line,
// no control characters) in `font` widened and heightened by `multiplier`:
// each character with a glyph takes one cell, a run of the others is drawn by
// `fallback` at the cell's height.
DrawnLine draw_printer_font_line(std::string_view utf8, const raster::BuiltInFont& font, int multiplier,
                                 TextDrawer& fallback, int window_left, int window_width);

// The line drawn a second time one dot further along, as a bold TEXT is.
DrawLineWindow emboldened(DrawLineWindow draw);

}  // namespace tarvik::layout
