/*
 * Turns one line of text into a TSPL BITMAP command. The columns that could land on the label are
 * worked out first, so the draw callback is asked for that window alone; the dots it returns are
 * turned, clipped to the label and packed into bytes in which a 0 bit is ink. Nothing is appended
 * when no dot lands on the label, but characters the drawer lacked are reported even then.
 */
#include "printer/tspl/text_bitmap.h"

#include <algorithm>
#include <charconv>

namespace tarvik::tspl {

namespace {

void append_number(std::string& out, std::int64_t value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

struct Span {
  std::int64_t begin, end;
};

Span intersect(Span a, Span b) { return {std::max(a.begin, b.begin), std::min(a.end, b.end)}; }

}  // namespace

void append_text_bitmap(std::string& out, TextDrawer& drawer, std::string_view line, const TextPlacement& place,
                        std::vector<std::string>* missing) {
  const int cell = place.cell_height;
  append_line_bitmap(
      out, [&](int left, int width) { return drawer.draw(line, cell, left, width); }, place, missing);
}

void append_line_bitmap(std::string& out, const DrawLineWindow& draw, const TextPlacement& place,
                        std::vector<std::string>* missing) {
  const std::int64_t X = place.x, Y = place.y, C = place.cell_height;
  const std::int64_t W = place.label_width, H = place.label_height;
  const std::int64_t A = place.along, D = place.down;
  const std::uint32_t rotation =
      place.rotation == 90 || place.rotation == 180 || place.rotation == 270 ? place.rotation : 0;

  // The columns of the line that can land on the label.
  Span along{0, 0};
  // Each case solves a dot's place on the label for its column s along the line. At 90 the dot
  // lands at y = Y + A + s, so with Y = 30, A = 0 and H = 100 the columns run from -30 up to 70,
  // and the next step raises the start to 0.
  switch (rotation) {
    case 90: along = {-Y - A, H - Y - A}; break;
    case 180: along = {X - W - A, X - A}; break;
    case 270: along = {Y - H - A, Y - A}; break;
    default: along = {-X - A, W - X - A}; break;
  }
  along.begin = std::max<std::int64_t>(along.begin, 0);
  if (along.end <= along.begin || C <= 0) {
    along.end = along.begin;
  }
  // Laid out even when nothing can show, so that missing characters are told.
  const auto width_limit = static_cast<int>(std::min<std::int64_t>(along.end - along.begin, 1 << 20));
  DrawnLine drawn = draw(static_cast<int>(std::min<std::int64_t>(along.begin, 1 << 30)), width_limit);
  if (missing) {
    for (auto& c : drawn.missing) {
      if (std::find(missing->begin(), missing->end(), c) == missing->end()) missing->push_back(c);
    }
  }
  if (drawn.width <= 0 || drawn.height <= 0) return;

  // The drawn block on the label, turned, then clipped to it.
  // Columns [c0, c1) and rows [r0, r1) of the unturned block.
  const std::int64_t l = drawn.left, w = drawn.width, h = drawn.height;
  const std::int64_t c0 = A + l, c1 = A + l + w, r0 = D, r1 = D + h;
  Span xs{0, 0}, ys{0, 0};
  switch (rotation) {
    case 90: xs = {X - r1, X - r0}; ys = {Y + c0, Y + c1}; break;
    case 180: xs = {X - c1, X - c0}; ys = {Y - r1, Y - r0}; break;
    case 270: xs = {X + r0, X + r1}; ys = {Y - c1, Y - c0}; break;
    default: xs = {X + c0, X + c1}; ys = {Y + r0, Y + r1}; break;
  }
  xs = intersect(xs, {0, W});
  ys = intersect(ys, {0, H});
  if (xs.end <= xs.begin || ys.end <= ys.begin) return;

  // Rounded up to whole bytes: 13 dots take 2, and the 3 spare bits stay 1, which is blank.
  const std::int64_t bytes_per_row = (xs.end - xs.begin + 7) / 8;
  const std::int64_t rows = ys.end - ys.begin;
  std::string data(static_cast<std::size_t>(bytes_per_row * rows), '\xFF');
  bool ink = false;
  for (std::int64_t sy = 0; sy < h; ++sy) {
    for (std::int64_t sx = 0; sx < w; ++sx) {
      if (!drawn.at(static_cast<int>(sx), static_cast<int>(sy))) continue;
      const std::int64_t bx = A + l + sx, by = D + sy;  // dot of the unturned block
      std::int64_t tx, ty;
      switch (rotation) {
        // The 1 is taken off because ranges are half-open: row 0 of the block falls on X - 1, the
        // last dot before X.
        case 90: tx = X - 1 - by; ty = Y + bx; break;
        case 180: tx = X - 1 - bx; ty = Y - 1 - by; break;
        case 270: tx = X + by; ty = Y - 1 - bx; break;
        default: tx = X + bx; ty = Y + by; break;
      }
      if (tx < xs.begin || tx >= xs.end || ty < ys.begin || ty >= ys.end) continue;
      const std::int64_t col = tx - xs.begin;
      auto& byte = data[static_cast<std::size_t>((ty - ys.begin) * bytes_per_row + col / 8)];
      // Clears one bit, leftmost dot in the high bit: column 10 is mask 0x20 of byte 1.
      byte = static_cast<char>(static_cast<unsigned char>(byte) & ~(0x80u >> (col % 8)));
      ink = true;
    }
  }
  // The clipped area can be blank, for example where just spaces remain.
  if (!ink) return;

  out.append("BITMAP ");
  append_number(out, xs.begin);
  out.push_back(',');
  append_number(out, ys.begin);
  out.push_back(',');
  append_number(out, bytes_per_row);
  out.push_back(',');
  append_number(out, rows);
  out.append(",1,");
  out.append(data);
  out.append("\r\n");
}

}  // namespace tarvik::tspl
