#pragma once

// Two-dimensional symbols (Data Matrix, PDF417, Aztec, MaxiCode) encoded once
// and sized to their frame in whole dots, for every printer language and the
// raster alike.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace tarvik::layout {

enum class MatrixKind { datamatrix, pdf417, aztec, maxicode };

// One byte per dot or module, rows top to bottom (non-zero = printed).
struct DotGrid {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> dots;
  bool at(int x, int y) const { return dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x] != 0; }
};

// What fixes the symbol: given, the printer draws the same one the studio shows.
struct MatrixParams {
  int size = 0;         // zint's option_2: Data Matrix symbol size, PDF417 data columns, Aztec size; 0 automatic
  int level = -1;       // PDF417 security level 0..8, -1 automatic
  int module = 1;       // dots per module (PDF417: module width)
  int row_height = 0;   // PDF417 only: dots per row
};

struct MatrixSymbol {
  MatrixParams params;  // with the sizes chosen
  DotGrid modules;      // one entry per module (MaxiCode: empty)
  int columns = 0;      // modules across and down
  int rows = 0;
};

// `data` as the symbol carries it; with `gs1`, an element string "(01)...".
Result<MatrixSymbol> encode_matrix(MatrixKind kind, std::string_view data, bool gs1, MatrixParams params);

// The symbol that fills `width` x `height` dots as closely as whole dots allow.
Result<MatrixSymbol> fit_matrix(MatrixKind kind, std::string_view data, bool gs1, int width, int height);

// The symbol in dots, unturned.
DotGrid draw_matrix(const MatrixSymbol& symbol);

// MaxiCode's fixed size: 1.11 x 1.054 inches, in dots at 8 per mm.
inline constexpr int maxicode_width_dots = 225;
inline constexpr int maxicode_height_dots = 214;

// The MaxiCode symbol in dots (its hexagons and bull's-eye drawn by zint), at
// its fixed size on a printer of `dots_per_mm`.
Result<DotGrid> draw_maxicode(std::string_view data, std::uint32_t dots_per_mm = 8);

// The Aztec size (zint's option_2) written as TSPL's error-correction/size
// parameter: 101-104 compact, 201-232 full-range layers.
int aztec_tspl_size(int zint_size);
int aztec_zint_size(int tspl_size);

}  // namespace tarvik::layout
