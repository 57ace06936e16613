/*
 * Turns barcode and QR content into dots. A linear symbol goes through one encoder, which checks
 * the content, hands it to zint and reads the result back as runs of bar and space. Measuring
 * counts those runs; drawing scales them to dots and paints what falls inside the caller's window,
 * so both refuse the same content for the same reason. QR symbols take a separate path through
 * libqrencode, where the size query and the drawing again share one encoder.
 */
#include "layout/symbols.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "layout/zint_symbol.h"
#include "raster/text.h"

namespace tarvik::layout {

using raster::BuiltInFont;
using raster::TextImage;
using raster::built_in_font;
using raster::draw_text;
using raster::fill_rect;
using label::Symbology;

namespace {

struct Linear {
  Symbology symbology;
  int zint_id;
  bool narrow_and_wide;  // built of two element widths rather than of modules
};

// Being listed here is what makes a symbology linear. EAN-13 and EAN-8 share one zint id: zint
// tells them apart by the number of digits, so encode_barcode must pass exactly 12 or 7.
constexpr Linear kLinear[] = {
    {Symbology::code128, BARCODE_CODE128, false},
    {Symbology::code39, BARCODE_EXCODE39, true},
    {Symbology::ean13, BARCODE_EANX, false},
    {Symbology::ean8, BARCODE_EANX, false},
    {Symbology::upca, BARCODE_UPCA, false},
    {Symbology::interleaved_2of5, BARCODE_C25INTER, true},
    {Symbology::codabar, BARCODE_CODABAR, true},
    {Symbology::gs1_128, BARCODE_GS1_128, false},
    {Symbology::itf14, BARCODE_ITF14, true},
};

// True for an empty string too, so unencodable rejects empty content before it asks.
bool all_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool codabar_start_stop(char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); }

// The pointer is into the static table, so an Encoded can keep it without owning anything.
const Linear* find_linear(Symbology symbology) {
  for (const auto& s : kLinear) {
    if (s.symbology == symbology) return &s;
  }
  return nullptr;
}

struct QrDeleter {
  void operator()(QRcode* q) const { QRcode_free(q); }
};

}  // namespace

bool is_linear(Symbology symbology) { return find_linear(symbology) != nullptr; }

std::optional<std::string> unencodable(Symbology type, std::string_view content) {
  // Must come first: the Codabar branch calls front(), which needs at least one character.
  if (content.empty()) return "empty content";
  // The two lengths are the data digits without and with the check digit.
  auto digits = [&](std::size_t a, std::size_t b) { return all_digits(content) && (content.size() == a || content.size() == b); };
  if (type == Symbology::ean13 && !digits(12, 13)) return "EAN-13 takes 12 or 13 digits";
  if (type == Symbology::ean8 && !digits(7, 8)) return "EAN-8 takes 7 or 8 digits";
  if (type == Symbology::upca && !digits(11, 12)) return "UPC-A takes 11 or 12 digits";
  if (type == Symbology::itf14 && !digits(13, 14)) return "ITF-14 takes 13 or 14 digits";
  // The digits are encoded in pairs, one in the bars and one in the spaces between them: "123" is
  // refused, "0123" passes.
  if (type == Symbology::interleaved_2of5 && (!all_digits(content) || content.size() % 2 != 0))
    return "interleaved 2 of 5 takes an even number of digits";
  if (type == Symbology::code39 &&
      !std::all_of(content.begin(), content.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }))
    return "Code 39 takes printable ASCII only";
  if (type == Symbology::codabar) {
    std::string_view body = content;
    // A lone "A" counts as a start without a stop and is refused, as is "A123". "AB" passes here
    // but leaves an empty body, which is refused below.
    bool starts = codabar_start_stop(body.front()), stops = body.size() > 1 && codabar_start_stop(body.back());
    if (starts != stops || (starts && body.size() < 2))
      return "Codabar takes start and stop letters A to D at both ends or neither";
    // The two flags agree by now, so testing one is enough.
    if (starts) body = body.substr(1, body.size() - 2);
    constexpr std::string_view kAlphabet = "0123456789-$:/.+";
    if (body.empty() || body.find_first_not_of(kAlphabet) != std::string_view::npos)
      return "Codabar takes 0-9 - $ : / . + between its start and stop letters";
  }
  return std::nullopt;
}

namespace {

// The symbol's runs of modules, bar or space, left to right, and the
// human-readable line zint makes of the content.
struct Encoded {
  const Linear* symbology = nullptr;
  std::vector<std::pair<bool, int>> runs;
  std::string text;
};

Result<Encoded> encode_barcode(Symbology type, std::string_view requested) {
  const Linear* symbology = find_linear(type);
  if (!symbology) return fail("unknown barcode type");
  if (auto why = unencodable(type, requested)) return fail(*why);
  // A printer computes the check digit; the one given, if any, is not checked.
  std::string_view content = requested;
  if (type == Symbology::ean13 || type == Symbology::ean8 || type == Symbology::upca || type == Symbology::itf14) {
    // 11 is the UPC-A count. A 13-digit EAN-13 is cut to its first 12 and zint appends the check
    // digit; 12 digits pass through unchanged.
    std::size_t data_digits = 11;
    if (type == Symbology::ean13) data_digits = 12;
    if (type == Symbology::ean8) data_digits = 7;
    if (type == Symbology::itf14) data_digits = 13;
    content = content.substr(0, data_digits);
  }
  // Declared outside the branch because `content` views this buffer until ZBarcode_Encode has run.
  std::string codabar;
  if (type == Symbology::codabar) {
    // zint wants the start and stop letters, in upper case.
    bool letters = codabar_start_stop(content.front());
    // "12" becomes "A12A" and "a12b" becomes "A12B". Looking at the first character is enough, as
    // unencodable has made sure that both ends agree.
    codabar = letters ? std::string(content) : "A" + std::string(content) + "A";
    for (char& c : codabar) {
      if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
    }
    content = codabar;
  }
  ZintSymbol symbol(ZBarcode_Create());
  if (!symbol) return fail("out of memory");
  symbol->symbology = symbology->zint_id;
  // GS1-128 content is the element string, AIs in parentheses.
  symbol->input_mode = type == Symbology::gs1_128 ? (GS1_MODE | GS1PARENS_MODE) : DATA_MODE;
  int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(content.data()),
                           static_cast<int>(content.size()));
  // Codes below ZINT_ERROR are warnings, with which zint still makes the symbol.
  if (rc >= ZINT_ERROR) return fail(symbol->errtxt);
  Encoded out;
  out.symbology = symbology;
  // Row 0 stands for the whole height of a linear symbol. Modules 1 1 0 1 give the runs bar 2,
  // space 1, bar 1. The inner loop takes at least one module, so the outer one always advances.
  for (int column = 0; column < symbol->width;) {
    bool black = module_set(*symbol, 0, column);
    int run = 0;
    while (column < symbol->width && module_set(*symbol, 0, column) == black) ++run, ++column;
    out.runs.emplace_back(black, run);
  }
  out.text = reinterpret_cast<const char*>(symbol->text);
  return out;
}

const BuiltInFont& readable_font() {
  static const BuiltInFont font = *built_in_font("2");
  return font;
}

}  // namespace

Result<BarcodeMeasure> measure_barcode(Symbology type, std::string_view content) {
  auto encoded = encode_barcode(type, content);
  if (!encoded) return fail(encoded.error());
  BarcodeMeasure out;
  out.narrow_and_wide = encoded->symbology->narrow_and_wide;
  for (const auto& run : encoded->runs) {
    out.modules += run.second;
    (run.second == 1 ? out.narrow_elements : out.wide_elements) += 1;
  }
  // ITF-14's bearer frame and the quiet zones inside it, in narrow bars.
  if (type == Symbology::itf14) out.narrow_elements += 2 * (2 + 10);
  out.text_width = static_cast<int>(encoded->text.size()) * readable_font().cell_width;
  return out;
}

Result<SymbolPart> draw_barcode(const BarcodeRequest& barcode, const Window& part) {
  auto encoded = encode_barcode(barcode.symbology, barcode.content);
  if (!encoded) return fail(encoded.error());
  // Runs of modules become elements: one module is `narrow` dots; in the
  // two-width symbologies any longer run is one wide element of `wide` dots.
  std::vector<std::pair<bool, int>> elements;
  // With narrow 2 and wide 5, a run of three modules becomes 5 dots in a two-width symbology and 6
  // in the others.
  for (const auto& [black, run] : encoded->runs) {
    if (encoded->symbology->narrow_and_wide) {
      elements.emplace_back(black, run == 1 ? barcode.narrow : barcode.wide);
    } else {
      elements.emplace_back(black, run * barcode.narrow);
    }
  }
  // ITF-14 stands in a bearer frame, its bars ten narrow widths clear of each side.
  const bool bearers = barcode.symbology == Symbology::itf14;
  // At narrow 2 the bearer is 4 dots and the quiet zone 20, which adds 48 dots to the width.
  // measure_barcode counts the same 24 narrow widths, so the two must change together.
  const int bearer = bearers ? 2 * barcode.narrow : 0;
  const int quiet = bearers ? 10 * barcode.narrow : 0;
  int bars_width = 2 * (bearer + quiet);
  for (const auto& e : elements) bars_width += e.second;

  TextImage text;
  const int text_gap = human_readable_height - readable_font().cell_height;
  if (barcode.readable > 0) text = draw_text(encoded->text, readable_font(), 1, 1);
  // A text line wider than the bars widens the symbol, while the bars still start from its left
  // edge.
  int width = std::max(bars_width, text.image.width);
  int height = barcode.height + (barcode.readable > 0 ? text_gap + text.image.height : 0);
  SymbolPart out;
  out.width = width;
  out.height = height;
  // The minimum is taken in 64 bits before the cast, so a window edge far beyond the symbol
  // becomes the symbol's own edge.
  out.left = static_cast<int>(std::min<std::int64_t>(part.left, width));
  out.top = static_cast<int>(std::min<std::int64_t>(part.top, height));
  out.image = Bitmap(static_cast<int>(std::min<std::int64_t>(part.right, width) - out.left),
                     static_cast<int>(std::min<std::int64_t>(part.bottom, height) - out.top));
  // A window that misses the symbol is no failure: the image is empty, but width and height still
  // give the full size.
  if (out.image.width <= 0 || out.image.height <= 0) {
    out.image = Bitmap();
    return out;
  }
  // From here positions are those of the whole symbol, and subtracting out.left and out.top moves
  // them into the image. They can turn negative or run past its edges, so the drawing relies on
  // fill_rect to clip.
  int x = bearer + quiet;
  for (const auto& [black, w] : elements) {
    if (black) fill_rect(out.image, x - out.left, bearer - out.top, w, barcode.height - 2 * bearer);
    x += w;
  }
  // The frame spans bars_width and barcode.height, not the full symbol, so the readable line stays
  // outside it.
  if (bearers) {
    fill_rect(out.image, -out.left, -out.top, bars_width, bearer);
    fill_rect(out.image, -out.left, barcode.height - bearer - out.top, bars_width, bearer);
    fill_rect(out.image, -out.left, -out.top, bearer, barcode.height);
    fill_rect(out.image, bars_width - bearer - out.left, -out.top, bearer, barcode.height);
  }
  if (barcode.readable > 0) {
    // With a width of 200 and a text of 120, the line starts at 0, 40 or 80 for left, centred or
    // right. It can't go negative, since width is at least the text's.
    int left = 0;
    if (barcode.readable == 2) left = (width - text.image.width) / 2;
    if (barcode.readable == 3) left = width - text.image.width;
    stamp(out.image, text.image, left - out.left, barcode.height + text_gap - out.top, 0);
  }
  return out;
}

namespace {

Result<std::unique_ptr<QRcode, QrDeleter>> encode_qr(std::string_view content, char level, QrInput input) {
  // Any letter other than L, Q or H also ends up as M.
  QRecLevel qr_level = QR_ECLEVEL_M;
  switch (level) {
    case 'L': qr_level = QR_ECLEVEL_L; break;
    case 'Q': qr_level = QR_ECLEVEL_Q; break;
    case 'H': qr_level = QR_ECLEVEL_H; break;
    default: break;
  }
  std::string text(content);
  if (text.empty()) return fail("empty content");
  // libqrencode takes a C string here, so a NUL would silently cut the content short.
  if (text.find('\0') != std::string::npos) return fail("content with a NUL byte");
  std::unique_ptr<QRcode, QrDeleter> code(input == QrInput::bytes
                                              ? QRcode_encodeString8bit(text.c_str(), 0, qr_level)
                                              : QRcode_encodeString(text.c_str(), 0, qr_level, QR_MODE_8, 1));
  if (!code) return fail("content too long for a QR symbol");
  return code;
}

}  // namespace

Result<int> qr_modules(std::string_view content, char level, QrInput input) {
  auto code = encode_qr(content, level, input);
  if (!code) return fail(code.error());
  return (*code)->width;
}

Result<Bitmap> draw_qr_code(std::string_view content, char level, int cell, QrInput input) {
  auto encoded = encode_qr(content, level, input);
  if (!encoded) return fail(encoded.error());
  const QRcode* code = encoded->get();
  Bitmap out(code->width * cell, code->width * cell);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit says whether the module is dark; libqrencode uses the others to mark
      // its role. At cell 4, the module in column 2, row 1 fills the square from (8, 4).
      if (code->data[y * code->width + x] & 1) fill_rect(out, x * cell, y * cell, cell, cell);
    }
  }
  return out;
}

}  // namespace tarvik::layout
