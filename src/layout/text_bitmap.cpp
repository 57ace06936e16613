#include "layout/text_bitmap.h"

#include <algorithm>

#include "layout/dot_block.h"

namespace tarvik::layout {

void append_text_bitmap(layout::Marks& out, TextDrawer& drawer, std::string_view line, const TextPlacement& place,
                        std::vector<std::string>* missing) {
  const int cell = place.cell_height;
  append_line_bitmap(
      out, [&](int left, int width) { return drawer.draw(line, cell, left, width); }, place, missing);
}

void append_line_bitmap(layout::Marks& out, const DrawLineWindow& draw, const TextPlacement& place,
                        std::vector<std::string>* missing) {
  const BlockPlacement block_place{place.x, place.y, place.rotation, place.label_width, place.label_height};
  // The columns of the line that can land on the label: the block's, less the
  // line's place in it.
  const BlockRect visible = visible_part(block_place);
  const std::int64_t from = std::max<std::int64_t>(visible.left - place.along, 0);
  std::int64_t to = visible.right - place.along;
  if (to <= from || place.cell_height <= 0) to = from;
  // Laid out even when nothing can show, so that missing characters are told.
  const auto width_limit = static_cast<int>(std::min<std::int64_t>(to - from, 1 << 20));
  DrawnLine drawn = draw(static_cast<int>(std::min<std::int64_t>(from, 1 << 30)), width_limit);
  if (missing) {
    for (auto& c : drawn.missing) {
      if (std::find(missing->begin(), missing->end(), c) == missing->end()) missing->push_back(c);
    }
  }
  if (drawn.width <= 0 || drawn.height <= 0) return;
  append_turned_block(out, block_place,
                      DotBlock{place.along + drawn.left, place.down, drawn.width, drawn.height, drawn.dots.data()});
}

}  // namespace tarvik::layout
