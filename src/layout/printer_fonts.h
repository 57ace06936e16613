#pragma once

// The printer's own dot fonts as a text element names them by size: which of
// the fonts "1" to "5", at which multiplier, how far apart its lines stand.
// Their cells are dots, the same at every resolution. The layout, the
// reversed box, the canvas's reach and the writers all read this one table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "raster/text.h"

namespace tarvik::layout {

struct PrinterFont {
  std::string_view font;        // "1" to "5"
  std::uint32_t multiplier = 1; // across and down
  std::uint32_t line_step = 0;  // dots from one line's top to the next
  raster::BuiltInFont cell;     // unmultiplied
  int cell_width() const { return cell.cell_width * static_cast<int>(multiplier); }
  int cell_height() const { return cell.cell_height * static_cast<int>(multiplier); }
};

// fontSize "1" to "5" (a number, "+" allowed); size 2 when absent or not a
// number, size 3 for any other number.
PrinterFont printer_font(const std::optional<std::string>& font_size);

// The cell of the font `font` ("1" to "5"), unmultiplied; that of size 2's
// font for any other name.
raster::BuiltInFont printer_font_cell(std::string_view font);

}  // namespace tarvik::layout
