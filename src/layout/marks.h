#pragma once

// A label laid out for one printer: marks in the printer's dots, which every
// printer language writes as its own commands. Layout decides every dot that
// can be decided; a writer only spells the marks in its language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "label/symbology.h"
#include "layout/matrix_symbol.h"

namespace tarvik::layout {

// A line in one of the printer's own dot fonts, printable ASCII only. The point
// is the top-left corner of the unturned line, which turns about it clockwise.
struct TextRunMark {
  std::uint32_t x = 0, y = 0;
  std::string_view font;  // "1" to "5"
  std::uint32_t rotation = 0;
  std::uint32_t multiplier = 1;
  std::string text;
};

// A linear barcode, which each writer names in its own language.
struct BarcodeMark {
  std::uint32_t x = 0, y = 0;
  label::Symbology symbology = label::Symbology::code128;
  std::uint32_t height = 0;    // bars, dots
  std::uint32_t readable = 0;  // 0 none, 1 left, 2 centred under the bars
  std::uint32_t rotation = 0;
  std::uint32_t narrow = 2, wide = 4;
  std::string content;
  std::uint32_t width = 0;     // the bars, dots; 0 when the content does not encode
};

struct QrMark {
  std::uint32_t x = 0, y = 0;
  char level = 'M';
  std::uint32_t cell = 1;
  std::uint32_t rotation = 0;
  std::string content;
  bool bytes = false;  // every byte in one byte segment, not the encoder's own segments
};

// Data Matrix, PDF417, Aztec and MaxiCode with the sizes that make the printer
// draw the symbol the raster draws.
struct MatrixMark {
  MatrixKind kind = MatrixKind::datamatrix;
  std::uint32_t x = 0, y = 0;
  std::uint32_t rotation = 0;
  bool gs1 = false;
  bool fitted = false;         // false: the content does not encode; the frame is given as is
  int frame_width = 0, frame_height = 0;
  MatrixParams params;
  int columns = 0, rows = 0;
  std::string content;
};

// A solid rectangle.
struct BarMark {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// A rectangle's outline, its stroke inside it; rounded by `radius` dots.
struct BoxMark {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
  std::uint32_t thickness = 1;
  std::uint32_t radius = 0;
};

// Dots already turned and clipped to the label: rows top to bottom, the
// leftmost dot in the high bit, 1 for a printed dot, unused low bits 0.
struct BitmapMark {
  std::int64_t x = 0, y = 0;
  std::int64_t bytes_per_row = 0;
  std::int64_t rows = 0;
  std::string bits;
};

// An area whose dots are turned over, white on black.
struct ReverseMark {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

using Mark = std::variant<TextRunMark, BarcodeMark, QrMark, MatrixMark, BarMark, BoxMark, BitmapMark, ReverseMark>;
using Marks = std::vector<Mark>;

enum class Media { gap, continuous, black_mark };

// The whole label: its stock and settings, then its marks in drawing order.
struct LabelMarks {
  double width_mm = 0, height_mm = 0;
  std::uint32_t dots_per_mm = 8;
  int width = 0, height = 0;  // dots
  Media media = Media::gap;
  std::optional<std::uint32_t> speed;    // inches per second, 1..6
  std::optional<std::uint32_t> density;  // 1..15
  std::uint32_t copies = 1;
  bool cut = false;
  Marks marks;
};

}  // namespace tarvik::layout
