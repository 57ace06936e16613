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
  const std::int64_t X = place.x, Y = place.y, C = place.cell_height;
  const std::int64_t W = place.label_width, H = place.label_height;
  const std::uint32_t rotation =
      place.rotation == 90 || place.rotation == 180 || place.rotation == 270 ? place.rotation : 0;

  // The columns of the line that can land on the label.
  Span along{0, 0};
  switch (rotation) {
    case 90: along = {0, H - Y}; break;
    case 180: along = {X - W, X}; break;
    case 270: along = {Y - H, Y}; break;
    default: along = {0, W - X}; break;
  }
  along.begin = std::max<std::int64_t>(along.begin, 0);
  if (along.end <= along.begin || C <= 0) {
    along.end = along.begin;
  }
  // Laid out even when nothing can show, so that missing characters are told.
  const auto width_limit = static_cast<int>(std::min<std::int64_t>(along.end - along.begin, 1 << 20));
  DrawnLine drawn = drawer.draw(line, static_cast<int>(C), static_cast<int>(std::min<std::int64_t>(along.begin, 1 << 30)),
                                width_limit);
  if (missing) {
    for (auto& c : drawn.missing) {
      if (std::find(missing->begin(), missing->end(), c) == missing->end()) missing->push_back(c);
    }
  }
  if (drawn.width <= 0 || drawn.height <= 0) return;

  // The drawn block on the label, turned, then clipped to it.
  const std::int64_t l = drawn.left, w = drawn.width, h = drawn.height;
  Span xs{0, 0}, ys{0, 0};
  switch (rotation) {
    case 90: xs = {X - h, X}; ys = {Y + l, Y + l + w}; break;
    case 180: xs = {X - l - w, X - l}; ys = {Y - h, Y}; break;
    case 270: xs = {X, X + h}; ys = {Y - l - w, Y - l}; break;
    default: xs = {X + l, X + l + w}; ys = {Y, Y + h}; break;
  }
  xs = intersect(xs, {0, W});
  ys = intersect(ys, {0, H});
  if (xs.end <= xs.begin || ys.end <= ys.begin) return;

  const std::int64_t bytes_per_row = (xs.end - xs.begin + 7) / 8;
  const std::int64_t rows = ys.end - ys.begin;
  std::string data(static_cast<std::size_t>(bytes_per_row * rows), '\xFF');
  bool ink = false;
  for (std::int64_t sy = 0; sy < h; ++sy) {
    for (std::int64_t sx = 0; sx < w; ++sx) {
      if (!drawn.at(static_cast<int>(sx), static_cast<int>(sy))) continue;
      const std::int64_t lx = l + sx;  // column of the whole line
      std::int64_t tx, ty;
      switch (rotation) {
        case 90: tx = X - 1 - sy; ty = Y + lx; break;
        case 180: tx = X - 1 - lx; ty = Y - 1 - sy; break;
        case 270: tx = X + sy; ty = Y - 1 - lx; break;
        default: tx = X + lx; ty = Y + sy; break;
      }
      if (tx < xs.begin || tx >= xs.end || ty < ys.begin || ty >= ys.end) continue;
      const std::int64_t col = tx - xs.begin;
      auto& byte = data[static_cast<std::size_t>((ty - ys.begin) * bytes_per_row + col / 8)];
      byte = static_cast<char>(static_cast<unsigned char>(byte) & ~(0x80u >> (col % 8)));
      ink = true;
    }
  }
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
