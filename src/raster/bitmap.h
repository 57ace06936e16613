#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvik::raster {

// A 1-bit image at the printer's resolution, one byte per dot (1 = black) so
// that drawing stays simple; only the PNG packs it.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> dots;

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), dots(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}

  bool at(int x, int y) const { return dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x] != 0; }
  void set(int x, int y) { dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x] = 1; }
  void clear() { std::fill(dots.begin(), dots.end(), 0); }
  bool operator==(const Bitmap&) const = default;
};

// Blackens the rectangle [x, x + w) x [y, y + h), clipped to the image.
// Returns false when part of it fell outside.
bool fill_rect(Bitmap& image, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);

// Turns the dots of the rectangle over (black to white, white to black),
// clipped like fill_rect.
bool invert_rect(Bitmap& image, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);

// A w x h box with a border `thickness` dots thick growing inwards and corners
// rounded with `radius` on the outside (the inside follows, `thickness` less).
// Returns false when part of it fell outside.
bool draw_rounded_box(Bitmap& image, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                      std::int64_t thickness, std::int64_t radius);

// Draws the black dots of `shape` onto `image`, turned clockwise by `rotation`
// (0, 90, 180 or 270) about the point (x, y): unturned, (x, y) is the shape's
// top-left corner; at 90 its top-right; at 180 its bottom-right; at 270 its
// bottom-left. Returns false when part of the shape fell outside.
bool stamp(Bitmap& image, const Bitmap& shape, std::int64_t x, std::int64_t y, int rotation);

// The image turned by 180 degrees, or mirrored left to right.
Bitmap turned_half(const Bitmap& image);
Bitmap mirrored(const Bitmap& image);

}  // namespace tarvik::raster
