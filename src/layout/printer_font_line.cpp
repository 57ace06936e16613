/*
 * Draws a line of text into a window of one-byte dots, mixing cells of the printer font's glyphs
 * with runs drawn by a fallback face, and can thicken such a line for bold. The UTF-8 text is
 * decoded into characters that remember their bytes, neighbouring characters of the same sort are
 * grouped into segments, and the segments are laid end to end from the line's start. Only then is
 * the window applied and each overlapping segment copied in, because a segment's position depends
 * on the widths before it. The bold step wraps a drawing function and works on the dots it
 * returns.
 */
#include "layout/printer_font_line.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarvik::layout {

namespace {

// The offset and length lead back to the original bytes, from which the fallback's runs are cut.
struct Character {
  char32_t code;
  std::size_t offset, length;  // bytes in the line
};

// Invalid bytes become U+FFFD, one each.
std::vector<Character> characters(std::string_view s) {
  std::vector<Character> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length. Continuation bytes and 0xF8 upwards get 0, which marks them
    // invalid.
    const std::size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    // Shifting 0x7F by the length leaves the lead's payload bits. For C3 A9 that is 0xC3 & 0x1F =
    // 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
    char32_t c = n == 1 ? lead : n ? lead & (0x7F >> n) : 0xFFFD;
    bool valid = n > 0 && i + n <= s.size();
    for (std::size_t k = 1; valid && k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      valid = (b & 0xC0) == 0x80;
      c = (c << 6) | (b & 0x3F);
    }
    // Only the lead byte is used up, so after a broken sequence such as C3 41 the letter A is
    // still read.
    if (!valid) {
      out.push_back({0xFFFD, i, 1});
      ++i;
      continue;
    }
    out.push_back({c, i, n});
    i += n;
  }
  return out;
}

// Combining marks, joiners and variation selectors: they belong to the
// character before them, which the fallback face then draws with them.
bool joins_previous(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == 0x200D || (c >= 0xE0100 && c <= 0xE01EF);
}

// Whether character i takes a cell of the printer font's glyphs.
bool in_cells(const std::vector<Character>& chars, std::size_t i) {
  // A character followed by a mark goes to the fallback even if it has a glyph: an "e" before
  // U+0301 must be drawn together with its accent.
  return raster::has_glyph(chars[i].code) && !(i + 1 < chars.size() && joins_previous(chars[i + 1].code));
}

// A stretch of the line: characters [first, last) in cells, or a run drawn by
// the fallback face.
struct Segment {
  // Positions and widths are in dots from the start of the line, not of the window.
  std::size_t first = 0, last = 0;
  bool cells = true;
  std::int64_t x = 0, width = 0;
  DrawnLine drawn;  // the fallback's, whole
};

}  // namespace

DrawnLine draw_printer_font_line(std::string_view utf8, const raster::BuiltInFont& font, int multiplier,
                                 TextDrawer& fallback, int window_left, int window_width) {
  const std::vector<Character> chars = characters(utf8);
  const int height = font.cell_height * multiplier;
  // Held in 64 bits, so the cell sums of a long line are not computed in int.
  const std::int64_t step = std::int64_t{font.cell_width} * multiplier;
  DrawnLine out;
  out.left = std::max(window_left, 0);
  out.height = height;

  // No character has a glyph: the fallback face draws the line, as it always did.
  bool any_cell = false;
  for (std::size_t i = 0; i < chars.size() && !any_cell; ++i) any_cell = in_cells(chars, i);
  if (!any_cell) return fallback.draw(utf8, height, window_left, window_width);

  std::vector<Segment> segments;
  std::int64_t x = 0;
  for (std::size_t i = 0; i < chars.size();) {
    Segment segment;
    segment.first = i;
    // The loop below tests this same character first, so a segment holds at least one and last - 1
    // is a valid index.
    segment.cells = in_cells(chars, i);
    while (i < chars.size() && in_cells(chars, i) == segment.cells) ++i;
    segment.last = i;
    segment.x = x;
    if (segment.cells) {
      segment.width = static_cast<std::int64_t>(segment.last - segment.first) * step;
    } else {
      const std::size_t from = chars[segment.first].offset;
      const std::size_t to = chars[segment.last - 1].offset + chars[segment.last - 1].length;
      // Drawn from column 0 in a window of 1048576 dots, even if it lies outside the requested
      // one, because its full width sets where later segments start.
      segment.drawn = fallback.draw(utf8.substr(from, to - from), height, 0, 1 << 20);
      segment.width = segment.drawn.width;
      // Collected once each, in the order met, and also for runs that the window leaves out.
      for (auto& c : segment.drawn.missing) {
        if (std::find(out.missing.begin(), out.missing.end(), c) == out.missing.end()) out.missing.push_back(c);
      }
    }
    // With cells of 16 dots, two cell characters, a fallback run 20 wide and another cell start at
    // 0, 32 and 52.
    x += segment.width;
    segments.push_back(std::move(segment));
  }

  const std::int64_t end = std::min<std::int64_t>(x, std::int64_t{window_left} + std::max(window_width, 0));
  // A window past the end of the line gives no dots, but the left edge, height and missing
  // characters are already set.
  if (end <= out.left) return out;
  out.width = static_cast<int>(end - out.left);
  out.dots.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(height), 0);
  // ORs columns [from, to) of the line from `dots`, a drawing `width` wide and
  // `rows` high whose column 0 is the line's column `origin`.
  auto copy = [&](std::int64_t origin, std::int64_t from, std::int64_t to, const std::uint8_t* dots, int width,
                  int rows) {
    for (int y = 0; y < std::min(rows, height); ++y) {
      const std::uint8_t* src = dots + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + (from - origin);
      std::uint8_t* dst = out.dots.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + (from - out.left);
      // Does nothing when to is not beyond from, which the fallback call below can produce.
      for (std::int64_t n = 0; n < to - from; ++n) dst[n] |= src[n];
    }
  };
  for (const Segment& segment : segments) {
    const std::int64_t from = std::max<std::int64_t>(segment.x, out.left);
    const std::int64_t to = std::min(segment.x + segment.width, end);
    if (to <= from) continue;
    if (!segment.cells) {
      // The drawing's column 0 is its own left edge, so the range is narrowed to the columns it
      // really holds before any are read.
      copy(segment.x + segment.drawn.left, std::max(from, segment.x + segment.drawn.left),
           std::min(to, segment.x + segment.drawn.left + segment.drawn.width), segment.drawn.dots.data(),
           segment.drawn.width, segment.drawn.height);
      continue;
    }
    // Only the cells in the window are drawn.
    const auto first = static_cast<std::size_t>((from - segment.x) / step);
    // Rounded up so that a partly visible cell is included. With a step of 16 and columns 20 to 50
    // of a segment at 0, first is 1 and last is 65 / 16 = 4: cells 1 to 3 are drawn from column 16
    // and copied from column 20.
    const auto last = static_cast<std::size_t>((to - segment.x + step - 1) / step);
    std::u32string codes;
    for (std::size_t i = segment.first + first; i < segment.first + last; ++i) codes.push_back(chars[i].code);
    const raster::TextImage cells = raster::draw_characters(codes, font, multiplier, multiplier);
    const std::int64_t origin = segment.x + static_cast<std::int64_t>(first) * step;
    copy(origin, from, std::min(to, origin + cells.image.width), cells.image.dots.data(), cells.image.width,
         cells.image.height);
  }
  return out;
}

// The returned function owns the drawing function it was given and calls it once per window.
DrawLineWindow emboldened(DrawLineWindow draw) {
  return [draw = std::move(draw)](int window_left, int window_width) {
    const int left = std::max(window_left, 0);
    // One more column is asked for on the left, since the window's first column also needs the dot
    // before it. For a window of 5 at 10 the line is drawn from 9, 6 wide; at 0 there is nothing
    // earlier.
    const int from = std::max(left - 1, 0);
    DrawnLine in = draw(from, left - from + std::max(window_width, 0));
    DrawnLine out;
    out.left = left;
    out.height = in.height;
    out.missing = std::move(in.missing);
    const std::int64_t in_end = std::int64_t{in.left} + in.width;
    // The second copy makes a line that has dots one column wider: a line ending at 30 now ends at
    // 31, if the window reaches that far. An empty drawing stays empty.
    const std::int64_t end = std::min<std::int64_t>(in_end + (in.width > 0 ? 1 : 0), std::int64_t{left} + std::max(window_width, 0));
    if (end <= left) return out;
    out.width = static_cast<int>(end - left);
    out.dots.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // Column c of the result is the line's columns c and c - 1 together.
    for (int y = 0; y < out.height; ++y) {
      const std::uint8_t* row = in.dots.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(in.width);
      std::uint8_t* dst = out.dots.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
      for (std::int64_t column = left; column < end; ++column) {
        const std::int64_t at = column - in.left;
        // Columns outside the drawing count as unprinted. In the added last column this is 0 and
        // the dot comes from the column before.
        const std::uint8_t here = at >= 0 && at < in.width ? row[at] : 0;
        const std::uint8_t before = at >= 1 && at - 1 < in.width ? row[at - 1] : 0;
        dst[column - left] = here | before;
      }
    }
    return out;
  };
}

}  // namespace tarvik::layout
