#pragma once

// Text that a printer's own fonts cannot print (anything outside printable
// ASCII) is laid out by the host with real fonts and sent as dots.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tarvik::layout {

// The printer font's cell height in dots decides the size: the bundled DejaVu
// Sans (units per em 2048, ascender 1901, descender -483) fills the cell from
// its ascender to its descender, and so does every fallback font at that em.
inline double em_dots(int cell_height) { return cell_height * 2048.0 / 2384.0; }
inline int baseline_dots(int cell_height) { return static_cast<int>(cell_height * 1901.0 / 2384.0 + 0.5); }

// A part of one laid-out line, unturned: the columns [left, left + width) of the
// line, `height` rows (the cell height), one byte per dot (1 = black).
struct DrawnLine {
  int left = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> dots;
  // Characters no font could draw (each drawn as a box), in order, no repeats.
  std::vector<std::string> missing;

  bool at(int x, int y) const { return dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x] != 0; }
};

// The typefaces compiled into the drawer, the same on every machine.
inline constexpr std::string_view bundled_families[] = {"DejaVu Sans", "Work Sans"};

// A typeface as a text element names it.
struct FaceChoice {
  std::string family;
  bool bold = false;
  bool italic = false;
};

// A face's vertical measures at an em size, in dots.
struct FaceMetrics {
  double ascender = 0;
  double line_height = 0;  // ascender - descender + line gap
  // False when the family is not on this machine: the bundled face stands in.
  bool found = true;
};

// The em size in dots of a size in points, at 8 dots/mm unless told.
inline double em_dots_of_points(double points, double dots_per_mm = 8.0) { return points * dots_per_mm * 25.4 / 72.0; }

class TextDrawer {
 public:
  virtual ~TextDrawer() = default;
  // Lays out `utf8` (one line, control characters already removed) for a cell
  // of `cell_height` dots, left to right in visual order, and draws the columns
  // from `window_left` to `window_left + window_width` of it: only the part that
  // can reach the label is ever allocated. Safe to call from several threads.
  virtual DrawnLine draw(std::string_view utf8, int cell_height, int window_left, int window_width) = 0;

  // The same in a typeface at `em` dots: the line is round(line_height) rows
  // high with its baseline round(ascender) rows down; the face's bold and
  // italic faces are used when it has them, else they are made up.
  virtual FaceMetrics metrics(const FaceChoice& face, double em) = 0;
  // The advance of a line in dots, as draw() would lay it out.
  virtual double measure(std::string_view utf8, const FaceChoice& face, double em) = 0;
  virtual DrawnLine draw(std::string_view utf8, const FaceChoice& face, double em, int window_left,
                         int window_width) = 0;
};

// The bundled font alone.
TextDrawer& bundled_text_drawer();

// The process's drawer: the bundled font, then `system_fonts` for the
// characters it lacks.
TextDrawer& shared_text_drawer(platform::Fonts& system_fonts);

}  // namespace tarvik::layout
