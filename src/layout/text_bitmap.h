#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/marks.h"
#include "layout/text/text_drawer.h"

namespace tarvik::layout {

// Where a line of text goes: the point a TEXT command of that rotation would
// be given, the cell height, and the label's size, all in dots.
struct TextPlacement {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::uint32_t rotation = 0;  // 90, 180, 270 turn clockwise; any other value draws unturned
  int cell_height = 0;
  int label_width = 0;
  int label_height = 0;
  // Where the line lies in a block of lines turned as a whole: dots along the
  // line and down from the point, before turning.
  std::int64_t along = 0;
  std::int64_t down = 0;
};

// Draws the columns [window_left, window_left + window_width) of one line.
using DrawLineWindow = std::function<DrawnLine(int window_left, int window_width)>;

// Adds the line drawn by `drawer` as a bitmap mark, turned about the point as
// printer-font text turns (clockwise; the point stays the top-left corner of
// the unturned line), clipped to the label; nothing when no dot reaches the
// label. Characters no font has are added to `missing` once each.
void append_text_bitmap(layout::Marks& out, TextDrawer& drawer, std::string_view line, const TextPlacement& place,
                        std::vector<std::string>* missing);

// The same for a line drawn by `draw`, whose height is its own.
void append_line_bitmap(layout::Marks& out, const DrawLineWindow& draw, const TextPlacement& place,
                        std::vector<std::string>* missing);

}  // namespace tarvik::layout
