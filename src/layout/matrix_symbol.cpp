/*
 * Encodes two-dimensional symbols through zint and sizes them in whole dots. Encoding goes through
 * one helper that maps the kind and parameters onto zint's options; encode_matrix then copies out
 * the modules and records the size zint picked, so that encoding again with those parameters gives
 * the same symbol. fit_matrix builds on that to choose dots per module for a frame, and
 * draw_matrix enlarges the modules into dots. MaxiCode takes its own path: it has no module grid
 * here, so draw_maxicode resamples the picture zint renders.
 */
#include "layout/matrix_symbol.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "layout/symbol_fit.h"
#include "layout/zint_symbol.h"

namespace tarvik::layout {

namespace {


int zint_id(MatrixKind kind) {
  switch (kind) {
    case MatrixKind::datamatrix: return BARCODE_DATAMATRIX;
    case MatrixKind::pdf417: return BARCODE_PDF417;
    case MatrixKind::aztec: return BARCODE_AZTEC;
    case MatrixKind::maxicode: return BARCODE_MAXICODE;
  }
  return BARCODE_DATAMATRIX;
}

// zint gives option_1 and option_2 a different meaning for each symbology, so each is set only for
// the kinds that use it here. DM_SQUARE keeps automatic sizing away from rectangular Data Matrix
// symbols, which lets encode_matrix identify the size by width alone. GS1PARENS_MODE makes zint
// read application identifiers in round brackets, as in "(01)".
Result<ZintSymbol> encode(MatrixKind kind, std::string_view data, bool gs1, const MatrixParams& params) {
  if (data.empty()) return fail("empty content");
  ZintSymbol symbol(ZBarcode_Create());
  if (!symbol) return fail("out of memory");
  symbol->symbology = zint_id(kind);
  symbol->input_mode = gs1 ? (GS1_MODE | GS1PARENS_MODE) : DATA_MODE;
  if (kind == MatrixKind::datamatrix) symbol->option_3 = DM_SQUARE;
  if (kind == MatrixKind::maxicode) symbol->option_1 = 4;
  if (kind == MatrixKind::pdf417) symbol->option_1 = params.level;
  if (kind != MatrixKind::maxicode) symbol->option_2 = params.size;
  int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  // zint's warnings rank below ZINT_ERROR and still leave a usable symbol, so only real errors are
  // refused.
  if (rc >= ZINT_ERROR) return fail(symbol->errtxt);
  return symbol;
}

DotGrid modules_of(const zint_symbol& symbol) {
  DotGrid grid{symbol.width, symbol.rows, {}};
  grid.dots.resize(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height));
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) grid.dots[static_cast<std::size_t>(y) * grid.width + x] = module_set(symbol, y, x);
  }
  return grid;
}

// Data Matrix square symbol sizes, zint's option_2 1..24.
constexpr int kDataMatrixSides[] = {10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};

// PDF417's security level by how much it carries, as ISO/IEC 15438 recommends.
int pdf417_level(std::size_t bytes) {
  if (bytes <= 40) return 2;
  if (bytes <= 160) return 3;
  if (bytes <= 320) return 4;
  if (bytes <= 863) return 5;
  return 6;
}

}  // namespace

// Sizes 1 to 4 are the compact ones; the rest shift down by four, so 5 becomes 201 and 36 becomes
// 232. The inverse returns 0, the automatic size, for a number outside both ranges.
int aztec_tspl_size(int zint_size) { return zint_size <= 4 ? 100 + zint_size : 200 + zint_size - 4; }
int aztec_zint_size(int tspl_size) {
  if (tspl_size >= 101 && tspl_size <= 104) return tspl_size - 100;
  if (tspl_size >= 201 && tspl_size <= 232) return tspl_size - 200 + 4;
  return 0;
}

Result<MatrixSymbol> encode_matrix(MatrixKind kind, std::string_view data, bool gs1, MatrixParams params) {
  auto symbol = encode(kind, data, gs1, params);
  if (!symbol) return std::move(symbol).take_error();
  MatrixSymbol out;
  out.params = params;
  if (kind != MatrixKind::maxicode) out.modules = modules_of(**symbol);
  out.columns = (*symbol)->width;
  out.rows = (*symbol)->rows;
  if (kind == MatrixKind::datamatrix && params.size == 0) {
    // Position in the table plus one is zint's size number: a symbol 16 modules wide is at index
    // 3, so size 4.
    auto side = std::find(std::begin(kDataMatrixSides), std::end(kDataMatrixSides), out.columns);
    if (side != std::end(kDataMatrixSides)) out.params.size = static_cast<int>(side - std::begin(kDataMatrixSides)) + 1;
  }
  if (kind == MatrixKind::aztec && params.size == 0) {
    // zint does not say which size it chose: the first of that width that holds the data.
    for (int size = 1; size <= 36; ++size) {
      MatrixParams p = params;
      p.size = size;
      auto again = encode(kind, data, gs1, p);
      // Sizes too small for the data fail to encode and are passed over. If none matches, the size
      // stays 0, automatic.
      if (again && (*again)->width == out.columns) {
        out.params.size = size;
        break;
      }
    }
  }
  return out;
}

Result<MatrixSymbol> fit_matrix(MatrixKind kind, std::string_view data, bool gs1, int width, int height) {
  // An empty or negative frame counts as one dot, so the symbol is still returned, at its smallest
  // module, and overruns the frame.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (kind == MatrixKind::pdf417) {
    // The column count that allows the widest module, then covers most of the
    // frame in whole dots; rows at least three modules high, as PDF417 asks.
    const int level = pdf417_level(data.size());
    std::optional<MatrixSymbol> best;
    long best_area = -1;
    int best_module = 0;
    std::optional<Error> first_error;
    for (int columns = 1; columns <= 30; ++columns) {
      auto symbol = encode_matrix(kind, data, gs1, {columns, level, 1, 1});
      if (!symbol) {
        // A column count that cannot hold the data does not end the search; its error is kept in
        // case no count works.
        if (!first_error) first_error = Error{symbol.error()};
        continue;
      }
      // For a 400 x 120 frame and a symbol of 103 columns and 20 rows, the module starts at 3 and
      // the row at 6 dots; 6 is less than 9, so the module drops to 2 and the symbol prints 206 x
      // 120.
      int module = std::max(1, width / symbol->columns);
      int row_height = std::max(1, height / symbol->rows);
      if (row_height < 3 * module) module = std::max(1, row_height / 3);
      row_height = std::max(row_height, 1);
      long area = static_cast<long>(module) * symbol->columns * row_height * symbol->rows;
      // The floors of one dot above can push a symbol past the frame, so the result is measured
      // again.
      bool fits = module * symbol->columns <= width && row_height * symbol->rows <= height;
      // A wider module beats a larger area; area only breaks ties, and on a full tie the smaller
      // column count stays.
      if (fits && (module > best_module || (module == best_module && area > best_area))) {
        best_area = area;
        best_module = module;
        symbol->params.module = module;
        symbol->params.row_height = row_height;
        best = std::move(symbol).value();
      }
    }
    if (best) return *best;
    // Nothing fits: the narrowest symbol at one dot per module.
    auto symbol = encode_matrix(kind, data, gs1, {0, level, 1, 3});
    if (!symbol) return first_error ? std::move(*first_error) : std::move(symbol).take_error();
    return symbol;
  }
  auto symbol = encode_matrix(kind, data, gs1, {});
  if (!symbol) return symbol;
  if (kind != MatrixKind::maxicode) {
    // Square symbols fit their frame's shorter side, as QR codes do.
    const auto fit = layout::fit_qr(static_cast<std::uint32_t>(symbol->columns), std::min(width, height), 1.0, 40);
    symbol->params.module = static_cast<int>(fit.cell);
  }
  return symbol;
}

// Integer division repeats each module: at 3 dots per module, dots 0 to 2 all read column 0. A row
// height of 0 means square modules. MaxiCode's empty module grid yields an empty result.
DotGrid draw_matrix(const MatrixSymbol& symbol) {
  const int mx = std::max(1, symbol.params.module);
  const int my = symbol.params.row_height > 0 ? symbol.params.row_height : mx;
  DotGrid out{symbol.modules.width * mx, symbol.modules.height * my, {}};
  out.dots.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) out.dots[static_cast<std::size_t>(y) * out.width + x] = symbol.modules.at(x / mx, y / my);
  }
  return out;
}

Result<DotGrid> draw_maxicode(std::string_view data, std::uint32_t dots_per_mm) {
  auto symbol = encode(MatrixKind::maxicode, data, false, {});
  if (!symbol) return std::move(symbol).take_error();
  // zint draws MaxiCode at scale 1 about 300 pixels wide; scaled to its printed size.
  (*symbol)->scale = 1.0f;
  if (ZBarcode_Buffer(symbol->get(), 0) >= ZINT_ERROR) return fail((*symbol)->errtxt);
  const int sw = (*symbol)->bitmap_width, sh = (*symbol)->bitmap_height;
  const unsigned char* rgb = (*symbol)->bitmap;
  // Scales a size given at 8 dots per mm, rounding to the nearest dot: at 12 per mm, 225 becomes
  // 338.
  const auto at = [&](int dots) { return static_cast<int>((static_cast<std::int64_t>(dots) * dots_per_mm + 4) / 8); };
  DotGrid out{at(maxicode_width_dots), at(maxicode_height_dots), {}};
  out.dots.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Samples the source at the middle of each output dot: from 300 pixels to 225 dots, dot 0
      // reads pixel 0 and dot 224 reads pixel 299.
      const int fx = std::min(sw - 1, (x * sw + sw / 2) / out.width);
      const int fy = std::min(sh - 1, (y * sh + sh / 2) / out.height);
      const unsigned char* px = rgb + (static_cast<std::size_t>(fy) * sw + fx) * 3;
      // The symbol is drawn black on white, so the red byte alone tells ink from background.
      out.dots[static_cast<std::size_t>(y) * out.width + x] = px[0] < 128;
    }
  }
  return out;
}

}  // namespace tarvik::layout
