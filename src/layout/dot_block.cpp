/*
 * Places a block of dots, one byte each, on a label at a quarter turn or none, and packs what
 * lands on the label into a bitmap of one bit per dot. visible_part works back from the label to
 * the block's own columns and rows; append_turned_block works forward, clips to the label and
 * appends at most one mark. Both turn about the placement point, so a change to the mapping in one
 * must be matched in the other.
 */
#include "layout/dot_block.h"

#include <algorithm>
#include <cstring>

namespace tarvik::layout {

namespace {

struct Span {
  std::int64_t begin, end;
};

Span intersect(Span a, Span b) { return {std::max(a.begin, b.begin), std::min(a.end, b.end)}; }

// Eight dots (any non-zero byte printed) as one byte, the first dot in the
// high bit: each byte made 0 or 1, then gathered by one multiplication. The
// load is little-endian, as on every machine the studio is built for.
unsigned pack_eight(const std::uint8_t* dots) {
  std::uint64_t v;
  std::memcpy(&v, dots, 8);
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full, high = 0x8080808080808080ull;
  // Adding 0x7F to the low seven bits raises a byte's top bit if one of them was set, without
  // carrying into the next byte; or-ing v covers 0x80 itself. Dots 5, 0, 0, 0, 0, 0, 0, 128 give
  // 0x81.
  const std::uint64_t ones = ((((v & low7) + low7) | v) & high) >> 7;
  return static_cast<unsigned>((ones * 0x8040201008040201ull) >> 56);
}

std::uint32_t turn_of(std::uint32_t rotation) {
  return rotation == 90 || rotation == 180 || rotation == 270 ? rotation : 0;
}

}  // namespace

BlockRect visible_part(const BlockPlacement& place) {
  const std::int64_t X = place.x, Y = place.y, W = place.label_width, H = place.label_height;
  BlockRect r;
  // At 90 the label's height bounds the block's columns and its width the rows. With X 50, Y 20
  // and a label 400 wide and 300 high, columns run from -20 to 280 and rows from -350 to 50,
  // before the starts are raised to 0.
  switch (turn_of(place.rotation)) {
    case 90: r = {-Y, H - Y, X - W, X}; break;
    case 180: r = {X - W, X, Y - H, Y}; break;
    case 270: r = {Y - H, Y, -X, W - X}; break;
    default: r = {-X, W - X, -Y, H - Y}; break;
  }
  r.left = std::max<std::int64_t>(r.left, 0);
  r.top = std::max<std::int64_t>(r.top, 0);
  return r;
}

void append_turned_block(layout::Marks& out, const BlockPlacement& place, const DotBlock& block) {
  if (block.width <= 0 || block.height <= 0) return;
  const std::int64_t X = place.x, Y = place.y;
  const std::int64_t l = block.left, t = block.top, w = block.width, h = block.height;
  const std::uint32_t rotation = turn_of(place.rotation);

  // The block on the label, turned, then clipped to it.
  Span xs{0, 0}, ys{0, 0};
  switch (rotation) {
    case 90: xs = {X - t - h, X - t}; ys = {Y + l, Y + l + w}; break;
    case 180: xs = {X - l - w, X - l}; ys = {Y - t - h, Y - t}; break;
    case 270: xs = {X + t, X + t + h}; ys = {Y - l - w, Y - l}; break;
    default: xs = {X + l, X + l + w}; ys = {Y + t, Y + t + h}; break;
  }
  // Span ends are exclusive, so a block wholly off the label leaves an end at or before its begin,
  // which the next test catches.
  xs = intersect(xs, {0, place.label_width});
  ys = intersect(ys, {0, place.label_height});
  if (xs.end <= xs.begin || ys.end <= ys.begin) return;

  // Rounded up to whole bytes: 13 columns take 2, and the 3 spare bits stay zero.
  const std::int64_t bytes_per_row = (xs.end - xs.begin + 7) / 8;
  const std::int64_t rows = ys.end - ys.begin;
  std::string data(static_cast<std::size_t>(bytes_per_row * rows), '\0');
  bool ink = false;
  if (rotation == 0) {
    // Unturned (most text and pictures): the visible rows and columns only,
    // eight dots to a byte.
    const std::int64_t sx0 = xs.begin - X - l, sy0 = ys.begin - Y - t, cols = xs.end - xs.begin;
    for (std::int64_t r = 0; r < rows; ++r) {
      // sx0 and sy0 skip what was clipped at the left and top: with X at -3 and l at 0, xs.begin
      // is 0 and reading starts at the row's fourth dot.
      const std::uint8_t* row = block.dots + (sy0 + r) * w + sx0;
      char* dst = data.data() + r * bytes_per_row;
      for (std::int64_t c = 0; c < cols; c += 8) {
        unsigned byte = 0;
        const std::int64_t n = std::min<std::int64_t>(8, cols - c);
        // pack_eight reads eight bytes, so a shorter last group goes dot by dot to stay within the
        // row.
        if (n == 8) {
          byte = pack_eight(row + c);
        } else {
          for (std::int64_t k = 0; k < n; ++k) {
            if (row[c + k]) byte |= 0x80u >> k;
          }
        }
        dst[c / 8] = static_cast<char>(byte);
        ink = ink || byte != 0;
      }
    }
  }
  for (std::int64_t sy = 0; rotation != 0 && sy < h; ++sy) {
    const std::uint8_t* row = block.dots + sy * w;
    const std::int64_t v = t + sy;  // row of the whole block
    for (std::int64_t sx = 0; sx < w; ++sx) {
      if (!row[sx]) continue;
      const std::int64_t u = l + sx;  // column of the whole block
      std::int64_t tx, ty;
      switch (rotation) {
        // The -1 comes from the exclusive ends: with X 100, t 0 and h 20 the span is 80 to 100,
        // and rows 0 to 19 land on columns 99 down to 80.
        case 90: tx = X - 1 - v; ty = Y + u; break;
        case 180: tx = X - 1 - u; ty = Y - 1 - v; break;
        case 270: tx = X + v; ty = Y - 1 - u; break;
        default: tx = X + u; ty = Y + v; break;
      }
      if (tx < xs.begin || tx >= xs.end || ty < ys.begin || ty >= ys.end) continue;
      const std::int64_t col = tx - xs.begin;
      auto& byte = data[static_cast<std::size_t>((ty - ys.begin) * bytes_per_row + col / 8)];
      byte = static_cast<char>(static_cast<unsigned char>(byte) | (0x80u >> (col % 8)));
      ink = true;
    }
  }
  // A block with no printed dot in its visible part adds no mark.
  if (!ink) return;

  out.push_back(layout::BitmapMark{xs.begin, ys.begin, bytes_per_row, rows, std::move(data)});
}

}  // namespace tarvik::layout
