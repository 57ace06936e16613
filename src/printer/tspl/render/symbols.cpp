/*
 * Turns barcode and QR content into unturned bitmaps, with zint and qrencode doing the encoding
 * and this code painting their modules as rectangles of dots. A barcode type is looked up in a
 * table, encoded, split into runs of equal modules, and the runs are scaled to dots before the
 * text is stamped below. A QR symbol is painted module by module. Encoder objects sit in smart
 * pointers, so the early failure returns free them too, and nothing is kept between calls.
 */
#include "printer/tspl/render/symbols.h"

#include <qrencode.h>
#include <zint.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "printer/tspl/render/text.h"

namespace tarvik::tspl::render {

namespace {

struct Symbology {
  std::string_view type;
  int zint_id;
  bool narrow_and_wide;  // built of two element widths rather than of modules
};

// "ITF25" and "CODABAR" are the names our own jobs carry for "25" and "CODA".
constexpr Symbology kSymbologies[] = {
    {"128", BARCODE_CODE128, false},   {"39", BARCODE_EXCODE39, true}, {"EAN13", BARCODE_EANX, false},
    {"EAN8", BARCODE_EANX, false},     {"UPCA", BARCODE_UPCA, false},  {"25", BARCODE_C25INTER, true},
    {"ITF25", BARCODE_C25INTER, true}, {"CODA", BARCODE_CODABAR, true}, {"CODABAR", BARCODE_CODABAR, true},
};

const Symbology* find_symbology(std::string_view type) {
  for (const auto& s : kSymbologies) {
    if (s.type == type) return &s;
  }
  return nullptr;
}

// zint packs eight modules into a byte, lowest bit first: column 10 is bit 2 of byte 1.
bool module_set(const zint_symbol& symbol, int row, int column) {
  return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

struct ZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

struct QrDeleter {
  void operator()(QRcode* q) const { QRcode_free(q); }
};

}  // namespace

bool known_barcode_type(std::string_view type) { return find_symbology(type) != nullptr; }

Result<Bitmap> draw_barcode(const BarcodeRequest& barcode) {
  const Symbology* symbology = find_symbology(barcode.type);
  if (!symbology) return fail("unknown barcode type");
  std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
  if (!symbol) return fail("out of memory");
  symbol->symbology = symbology->zint_id;
  symbol->input_mode = DATA_MODE;
  int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(barcode.content.data()),
                           static_cast<int>(barcode.content.size()));
  // Codes below ZINT_ERROR are warnings, and a symbol that only drew a warning is still painted.
  if (rc >= ZINT_ERROR) return fail(symbol->errtxt);
  // Both EAN types share one zint id, and zint picks the symbol from the digits given. The width
  // in modules shows which one came out: 67 for EAN-8, 95 for EAN-13.
  if (barcode.type == "EAN8" && symbol->width != 67) return fail("EAN-8 takes 7 or 8 digits");
  if (barcode.type == "EAN13" && symbol->width != 95) return fail("EAN-13 takes 12 or 13 digits");

  // Runs of modules become elements: one module is `narrow` dots; in the
  // two-width symbologies any longer run is one wide element of `wide` dots.
  std::vector<std::pair<bool, int>> elements;
  // The inner loop advances `column`, so each pass starts on the first module of the next run.
  for (int column = 0; column < symbol->width;) {
    bool black = module_set(*symbol, 0, column);
    int run = 0;
    while (column < symbol->width && module_set(*symbol, 0, column) == black) ++run, ++column;
    if (symbology->narrow_and_wide) {
      // With narrow 2 and wide 5, a run of three modules takes 5 dots here but 6 in the branch
      // below.
      elements.emplace_back(black, run == 1 ? barcode.narrow : barcode.wide);
    } else {
      elements.emplace_back(black, run * barcode.narrow);
    }
  }
  int bars_width = 0;
  for (const auto& e : elements) bars_width += e.second;

  TextImage text;
  constexpr int kTextGap = 2;
  if (barcode.readable > 0) text = draw_text(reinterpret_cast<const char*>(symbol->text), *built_in_font("2"), 1, 1);
  // Text wider than the bars widens the image instead of being cut off; the bars then still start
  // at x 0.
  int width = std::max(bars_width, text.image.width);
  int height = barcode.height + (barcode.readable > 0 ? kTextGap + text.image.height : 0);
  Bitmap out(width, height);
  int x = 0;
  for (const auto& [black, w] : elements) {
    if (black) fill_rect(out, x, 0, w, barcode.height);
    x += w;
  }
  if (barcode.readable > 0) {
    int left = 0;
    // In an image 200 dots wide, a text of 80 starts at 60 when centred and at 120 when
    // right-aligned.
    if (barcode.readable == 2) left = (width - text.image.width) / 2;
    if (barcode.readable == 3) left = width - text.image.width;
    stamp(out, text.image, left, barcode.height + kTextGap, 0);
  }
  return out;
}

Result<Bitmap> draw_qr_code(std::string_view content, char level, int cell) {
  QRecLevel qr_level = QR_ECLEVEL_M;
  switch (level) {
    case 'L': qr_level = QR_ECLEVEL_L; break;
    case 'Q': qr_level = QR_ECLEVEL_Q; break;
    case 'H': qr_level = QR_ECLEVEL_H; break;
    default: break;
  }
  std::string text(content);
  if (text.empty()) return fail("empty content");
  // The encoder takes a C string and would stop at the first NUL, leaving a symbol that lacks the
  // rest.
  if (text.find('\0') != std::string::npos) return fail("content with a NUL byte");
  // Version 0 lets the library choose the smallest symbol that fits; the last argument keeps upper
  // and lower case distinct.
  std::unique_ptr<QRcode, QrDeleter> code(QRcode_encodeString(text.c_str(), 0, qr_level, QR_MODE_8, 1));
  if (!code) return fail("content too long for a QR symbol");
  Bitmap out(code->width * cell, code->width * cell);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit of a data byte is the module's colour; the higher bits describe its
      // role.
      if (code->data[y * code->width + x] & 1) fill_rect(out, x * cell, y * cell, cell, cell);
    }
  }
  return out;
}

}  // namespace tarvik::tspl::render
