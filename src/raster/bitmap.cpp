/*
 * Draws into an image that keeps one byte per dot, row after row, and makes turned or mirrored
 * copies of it. Positions are 64-bit and may lie off the image, negative ones too: each drawing
 * function clips before it writes and reports through its result whether everything landed inside.
 * An empty rectangle or box draws nothing and counts as inside.
 */
#include "raster/bitmap.h"

#include <algorithm>

namespace tarvik::raster {

bool fill_rect(Bitmap& image, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  if (w <= 0 || h <= 0) return true;
  std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
  std::int64_t x1 = std::min<std::int64_t>(x + w, image.width), y1 = std::min<std::int64_t>(y + h, image.height);
  for (std::int64_t row = y0; row < y1; ++row) {
    auto* line = image.dots.data() + row * image.width;
    // For a rectangle wholly off to one side x1 can be less than x0; raising the end to the start
    // gives an empty range instead of a reversed one.
    std::fill(line + x0, line + std::max(x0, x1), 1);
  }
  // A clipped edge no longer equals the one asked for: x = -3 gives x0 = 0, so the result is
  // false.
  return x0 == x && y0 == y && x1 == x + w && y1 == y + h;
}

bool invert_rect(Bitmap& image, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  if (w <= 0 || h <= 0) return true;
  std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
  std::int64_t x1 = std::min<std::int64_t>(x + w, image.width), y1 = std::min<std::int64_t>(y + h, image.height);
  for (std::int64_t row = y0; row < y1; ++row) {
    auto* line = image.dots.data() + row * image.width;
    // Flipping the lowest bit relies on dots being exactly 0 or 1; inverting the same rectangle
    // twice restores it.
    for (std::int64_t col = x0; col < x1; ++col) line[col] ^= 1;
  }
  return x0 == x && y0 == y && x1 == x + w && y1 == y + h;
}

namespace {

// Whether the dot centre (px + 0.5, py + 0.5) lies in the rounded rectangle
// [0, w) x [0, h) with corner radius r.
bool in_rounded(double px, double py, double w, double h, double r) {
  // dx and dy measure how far the dot centre lies beyond the corner's centre and are 0 along the
  // straight sides. With w = h = 10 and r = 3, dot (0, 0) gives 2.5² + 2.5² = 12.5 > 9 and is cut
  // off, while (1, 0) gives 8.5 and stays.
  if (px < 0 || py < 0 || px >= w || py >= h) return false;
  const double cx = px + 0.5, cy = py + 0.5;
  const double dx = cx < r ? r - cx : (cx > w - r ? cx - (w - r) : 0);
  const double dy = cy < r ? r - cy : (cy > h - r ? cy - (h - r) : 0);
  return dx * dx + dy * dy <= r * r;
}

}  // namespace

bool draw_rounded_box(Bitmap& image, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                      std::int64_t thickness, std::int64_t radius) {
  if (w <= 0 || h <= 0) return true;
  // Capped at half the shorter side so that neighbouring corner arcs cannot overlap.
  const double r = static_cast<double>(std::min(radius, std::min(w, h) / 2));
  const double t = static_cast<double>(std::max<std::int64_t>(thickness, 0));
  const double inner_r = std::max(0.0, r - t);
  bool inside = true;
  for (std::int64_t row = 0; row < h; ++row) {
    for (std::int64_t col = 0; col < w; ++col) {
      const auto fx = static_cast<double>(col), fy = static_cast<double>(row);
      if (!in_rounded(fx, fy, static_cast<double>(w), static_cast<double>(h), r)) continue;
      // The hole is the same shape moved in by t and 2t smaller. Once 2t reaches a side it has no
      // area, no dot is skipped and the box comes out solid.
      if (in_rounded(fx - t, fy - t, static_cast<double>(w) - 2 * t, static_cast<double>(h) - 2 * t, inner_r)) continue;
      const std::int64_t tx = x + col, ty = y + row;
      if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) {
        inside = false;
        continue;
      }
      image.set(static_cast<int>(tx), static_cast<int>(ty));
    }
  }
  return inside;
}

bool stamp(Bitmap& image, const Bitmap& shape, std::int64_t x, std::int64_t y, int rotation) {
  bool inside = true;
  for (int sy = 0; sy < shape.height; ++sy) {
    for (int sx = 0; sx < shape.width; ++sx) {
      // White dots are skipped, so they neither erase the image nor make the result false when
      // they fall outside.
      if (!shape.at(sx, sy)) continue;
      std::int64_t tx, ty;
      switch (rotation) {
        // The point is a corner between dots, hence the -1 where the shape extends left or up. A 3
        // x 2 shape at (10, 5) turned by 90 covers columns 8 to 9 and rows 5 to 7.
        case 90: tx = x - 1 - sy; ty = y + sx; break;
        case 180: tx = x - 1 - sx; ty = y - 1 - sy; break;
        case 270: tx = x + sy; ty = y - 1 - sx; break;
        default: tx = x + sx; ty = y + sy; break;
      }
      if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) {
        inside = false;
        continue;
      }
      image.set(static_cast<int>(tx), static_cast<int>(ty));
    }
  }
  return inside;
}

Bitmap turned_half(const Bitmap& image) {
  Bitmap out = image;
  // Reversing the whole buffer sends dot (x, y) to (width - 1 - x, height - 1 - y), which is a
  // half turn.
  std::reverse(out.dots.begin(), out.dots.end());
  return out;
}

Bitmap mirrored(const Bitmap& image) {
  Bitmap out = image;
  for (int y = 0; y < out.height; ++y) {
    auto* line = out.dots.data() + static_cast<size_t>(y) * out.width;
    std::reverse(line, line + out.width);
  }
  return out;
}

}  // namespace tarvik::raster
