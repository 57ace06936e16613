#pragma once

// A block of dots turned as printer-font text turns, as one bitmap mark:
// drawn text lines and pictures share this.

#include <cstdint>
#include <string>

#include "layout/marks.h"

namespace tarvik::layout {

// Where the unturned block's top-left corner goes, how it turns (90, 180, 270
// clockwise; any other value draws unturned) and the label's size, in dots.
struct BlockPlacement {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::uint32_t rotation = 0;
  std::int64_t label_width = 0;
  std::int64_t label_height = 0;
};

// A rectangle of the unturned block: columns [left, right), rows [top, bottom).
struct BlockRect {
  std::int64_t left = 0, right = 0, top = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

// The part of the unturned block (of any size) that lands on the label once
// turned; unbounded where the block itself would be.
BlockRect visible_part(const BlockPlacement& place);

// Columns [left, left + width) and rows [top, top + height) of the unturned
// block, one byte per dot, rows top to bottom (non-zero = printed).
struct DotBlock {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  const std::uint8_t* dots = nullptr;
};

// Adds the block as a bitmap mark, turned about the placement's point
// (clockwise; the point stays the top-left corner of the unturned block) and
// clipped to the label; nothing when no printed dot reaches the label.
void append_turned_block(layout::Marks& out, const BlockPlacement& place, const DotBlock& block);

}  // namespace tarvik::layout
