#include "printer/tspl/text_bitmap.h"

#include <algorithm>

#include "printer/tspl/dot_block.h"

namespace tarvik::tspl {

void append_text_bitmap(std::string& out, TextDrawer& drawer, std::string_view line, const TextPlacement& place,
                        std::vector<std::string>* missing) {
  const BlockPlacement block_place{place.x, place.y, place.rotation, place.label_width, place.label_height};
  // The columns of the line that can land on the label.
  BlockRect along = visible_part(block_place);
  if (along.right <= along.left || place.cell_height <= 0) along.right = along.left;
  // Laid out even when nothing can show, so that missing characters are told.
  const auto width_limit = static_cast<int>(std::min<std::int64_t>(along.right - along.left, 1 << 20));
  DrawnLine drawn = drawer.draw(line, place.cell_height,
                                static_cast<int>(std::min<std::int64_t>(along.left, 1 << 30)), width_limit);
  if (missing) {
    for (auto& c : drawn.missing) {
      if (std::find(missing->begin(), missing->end(), c) == missing->end()) missing->push_back(c);
    }
  }
  if (drawn.width <= 0 || drawn.height <= 0) return;
  append_turned_block(out, block_place, DotBlock{drawn.left, 0, drawn.width, drawn.height, drawn.dots.data()});
}

}  // namespace tarvik::tspl
