/*
 * Interprets a TSPL job line by line and draws what it would print into bitmaps. render_tspl_job
 * splits the job and hands each line to Renderer::feed_line, which parses it and lets a
 * short-lived CommandRunner change the Renderer's settings or its dot buffer. Setup such as SIZE,
 * REFERENCE and DIRECTION stays in force for later lines, so the order of lines matters. PRINT
 * copies the buffer into the list of finished labels, and CUT then marks the last of them. Bad
 * input does not stop the run: it leaves a diagnostic with its line number.
 */
#include "printer/tspl/reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "label/gs1.h"
#include "layout/matrix_symbol.h"
#include "printer/tspl/barcode_types.h"
#include "printer/tspl/line_reader.h"
#include "layout/symbols.h"
#include "raster/text.h"

namespace tarvik::tspl {

namespace {

// Larger sizes are refused rather than drawn: no 203 dpi printer takes them and
// a garbage SIZE must not allocate gigabytes.
constexpr int kMaxWidth = 4096;
constexpr int kMaxHeight = 16384;
constexpr std::uint32_t kMaxMultiplier = 10;
constexpr std::uint32_t kMaxBarWidth = 10;
constexpr std::uint32_t kMaxQrCell = 10;

// The whole text has to be digits: a sign, a space, a trailing letter, an empty text or a value
// above 4294967295 gives nullopt. Leading zeros are accepted, so "007" is 7.
std::optional<std::uint32_t> parse_uint(std::string_view s) {
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

// "58 mm", "464 dot" or "2.28" (inches, TSPL's unit when none is named) in dots.
std::optional<double> parse_length(std::string_view s, double dots_per_mm) {
  // Starts as inches and is replaced when a unit is found. At 8 dots per mm, "58 mm" gives 58 * 8
  // = 464, while a bare "2.28" gives 2.28 * 203.2, about 463.3.
  double factor = dots_per_mm * 25.4;
  // Removes the unit from the end together with the spaces before it, because the number check
  // below accepts nothing after the digits. Units match in lower case only.
  auto strip = [&s](std::string_view unit) {
    if (s.size() >= unit.size() && s.substr(s.size() - unit.size()) == unit) {
      s.remove_suffix(unit.size());
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      return true;
    }
    return false;
  };
  if (strip("mm")) {
    factor = dots_per_mm;
  } else if (strip("dot")) {
    factor = 1;
  }
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  // Written as !(value >= 0) so that NaN, which from_chars can read, is refused along with
  // negative numbers.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !(value >= 0)) return std::nullopt;
  return value * factor;
}

bool is_rotation(std::uint32_t r) { return r == 0 || r == 90 || r == 180 || r == 270; }

// The part of an item, unturned, that can land on a label of `width` x
// `height` dots when it is turned by `rotation` about (x, y).
layout::Window visible_part(std::int64_t x, std::int64_t y, int rotation, int width, int height) {
  // The bounds are in the item's own unturned axes, listed as left, right, top, bottom. At 90
  // degrees the item's point (u, v) lands on (x - v, y + u), so u is limited by the label's height
  // and v by its width. With x = 100 on a 464-dot wide label, v runs from -364 to 100, and the
  // clamping below makes that 0 to 100.
  layout::Window w;
  switch (rotation) {
    case 90: w = {-y, height - y, x - width, x}; break;
    case 180: w = {x - width, x, y - height, y}; break;
    case 270: w = {y - height, y, -x, width - x}; break;
    default: w = {-x, width - x, -y, height - y}; break;
  }
  w.left = std::max<std::int64_t>(w.left, 0);
  w.top = std::max<std::int64_t>(w.top, 0);
  // An item wholly off the label gets an empty window here, not one with its ends crossed.
  w.right = std::max(w.right, w.left);
  w.bottom = std::max(w.bottom, w.top);
  return w;
}

// Whether an item of `w` x `h` dots turned about (x, y) lies inside the label.
bool fits(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, int rotation, int width, int height) {
  // Edges of the turned rectangle, with the far edge exclusive. An item of 100 x 50 turned by 90
  // at (40, 0) covers x from -10 to 40 and so does not fit.
  std::int64_t x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  switch (rotation) {
    case 90: x0 = x - h, x1 = x, y0 = y, y1 = y + w; break;
    case 180: x0 = x - w, x1 = x, y0 = y - h, y1 = y; break;
    case 270: x0 = x, x1 = x + h, y0 = y - w, y1 = y; break;
    default: break;
  }
  return x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height;
}

}  // namespace

// Runs one command line against the renderer's state. Every handler either draws
// or says why it did not.
struct CommandRunner {
  Renderer& r;
  int line;
  // Borrowed, like the renderer: both must outlive the runner, which feed_line builds for one line
  // and then drops.
  const JobLine& job;

  // Puts the command word before the message, so handlers write only the reason.
  void note(std::string message) { r.note(line, fmt::format("{}: {}", job.command, message)); }

  // Both bounds are inclusive. Handlers call this before they touch an argument by index, since
  // the indexing itself is not checked.
  bool count_is(size_t low, size_t high) {
    size_t n = job.arguments.size();
    if (n >= low && n <= high) return true;
    if (low == high) {
      note(fmt::format("takes {} argument{}, got {}; skipped", low, low == 1 ? "" : "s", n));
    } else {
      note(fmt::format("takes {} to {} arguments, got {}; skipped", low, high, n));
    }
    return false;
  }

  // The unquoted numbers among the arguments at `indexes`; a note and nullopt
  // when one is not a whole number.
  template <size_t N>
  std::optional<std::array<std::uint32_t, N>> numbers(const std::array<size_t, N>& indexes) {
    // The caller must already know that every index exists. The first bad argument ends the
    // reading, and the note counts from 1, so index 3 is reported as argument 4. A quoted number
    // such as "5" is refused too.
    std::array<std::uint32_t, N> out{};
    for (size_t i = 0; i < N; ++i) {
      const Argument& arg = job.arguments[indexes[i]];
      auto value = arg.quoted ? std::nullopt : parse_uint(arg.text);
      if (!value) {
        note(fmt::format("argument {} \"{}\" is not a whole number; skipped", indexes[i] + 1, printable(arg.text)));
        return std::nullopt;
      }
      out[i] = *value;
    }
    return out;
  }

  // Drawing handlers pass their coordinates through at_x and at_y, which is where the REFERENCE
  // offset comes in; a coordinate used without them would ignore it.
  std::int64_t at_x(std::uint32_t x) const { return r.reference_x_ + x; }
  std::int64_t at_y(std::uint32_t y) const { return r.reference_y_ + y; }

  void outside_unless(bool inside) {
    if (!inside) note("drawn partly outside the label");
  }

  void size() {
    if (!count_is(2, 2)) return;
    auto w = parse_length(job.arguments[0].text, r.dots_per_mm_);
    auto h = parse_length(job.arguments[1].text, r.dots_per_mm_);
    if (!w || !h) {
      note("width and height must be lengths in mm, dot or inches; skipped");
      return;
    }
    // Limits are checked on the rounded dots, so 0.4 dot becomes 0 and is refused, while 0.5 dot
    // becomes 1 and passes.
    long width = std::lround(*w), height = std::lround(*h);
    if (width < 1 || height < 1 || width > kMaxWidth || height > kMaxHeight) {
      note(fmt::format("{} x {} dots is beyond what the renderer draws (1 to {} x 1 to {}); skipped", width, height,
                       kMaxWidth, kMaxHeight));
      return;
    }
    // Compared before the new size is stored. Repeating the same SIZE keeps what is drawn so far;
    // a different one drops the bitmap, and the next use of buffer() makes a blank one in the new
    // size.
    if (width != r.width_ || height != r.height_) r.buffer_.reset();
    r.width_ = static_cast<int>(width);
    r.height_ = static_cast<int>(height);
  }

  // GAP and BLINE are only checked. The distance between labels has no effect on the picture, so
  // nothing is stored.
  void stock() {
    if (!count_is(2, 2)) return;
    if (!parse_length(job.arguments[0].text, r.dots_per_mm_) || !parse_length(job.arguments[1].text, r.dots_per_mm_)) {
      note("expects two lengths; skipped");
    }
  }

  void direction() {
    if (!count_is(1, 2)) return;
    auto d = numbers(std::array<size_t, 1>{0});
    if (!d) return;
    std::uint32_t mirror = 0;
    if (job.arguments.size() == 2) {
      auto m = numbers(std::array<size_t, 1>{1});
      if (!m) return;
      mirror = (*m)[0];
    }
    if ((*d)[0] > 1 || mirror > 1) {
      note("direction and mirror must be 0 or 1; skipped");
      return;
    }
    // Both flags are set only once both values have passed, so a refused line changes neither.
    // They are applied when a label is printed, so a DIRECTION after the drawing commands still
    // turns the whole picture.
    r.turned_ = (*d)[0] == 1;
    r.mirrored_ = mirror == 1;
  }

  void reference() {
    if (!count_is(2, 2)) return;
    auto xy = numbers(std::array<size_t, 2>{0, 1});
    if (!xy) return;
    // Moves only what is drawn from here on; dots already in the buffer stay where they are.
    r.reference_x_ = (*xy)[0];
    r.reference_y_ = (*xy)[1];
  }

  // Darkness is not shown in the picture, so the value is checked and then dropped.
  void density() {
    if (!count_is(1, 1)) return;
    auto d = numbers(std::array<size_t, 1>{0});
    if (d && (*d)[0] > 15) note("density beyond 15; the printer may refuse it");
  }

  // Like the density, checked but not kept. Decimals such as "2.5" pass; an exponent does not,
  // because of the fixed format.
  void speed() {
    if (!count_is(1, 1)) return;
    double value = 0;
    const std::string& s = job.arguments[0].text;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) note("speed is not a number");
  }

  // The flag is copied into each label as it is finished, so a change affects later labels and not
  // those already printed.
  void cutter() {
    if (!count_is(1, 1)) return;
    const std::string& mode = job.arguments[0].text;
    if (mode == "OFF") {
      r.cutter_ = false;
    } else if (mode == "ON" || mode == "BATCH" || parse_uint(mode)) {
      // Cutting per batch or every n labels is shown as a cut after each label.
      r.cutter_ = true;
    } else {
      note(fmt::format("mode \"{}\" is not OFF, ON, BATCH or a number; skipped", printable(mode)));
    }
  }

  void text() {
    if (!count_is(7, 8)) return;
    // Arguments are x, y, font, rotation, x and y multipliers, an optional alignment and the
    // content. Index 2 is left out because the font is looked up by name.
    auto n = numbers(std::array<size_t, 5>{0, 1, 3, 4, 5});
    if (!n) return;
    auto [x, y, rotation, xm, ym] = *n;
    const Argument& font_name = job.arguments[2];
    auto font = raster::built_in_font(font_name.text);
    if (!font) {
      note(fmt::format("font \"{}\" is not one of the built-in fonts 1 to 5; skipped", printable(font_name.text)));
      return;
    }
    if (!is_rotation(rotation)) {
      note(fmt::format("rotation {} is not 0, 90, 180 or 270; skipped", rotation));
      return;
    }
    if (xm < 1 || ym < 1 || xm > kMaxMultiplier || ym > kMaxMultiplier) {
      note("multipliers must be 1 to 10; skipped");
      return;
    }
    // With eight arguments, index 6 is the alignment; with seven it is the content itself, so it
    // must not be read as a number.
    if (job.arguments.size() == 8 && !aligned_left(6)) return;
    const std::string& content = job.arguments.back().text;
    // Only the characters that can reach the label are drawn: a long line must
    // not build an image of gigabytes for dots that fall outside anyway.
    const std::int64_t step = std::int64_t{font->cell_width} * xm;
    // The text runs along x at 0 and 180 and along y at 90 and 270. At 180 and 270 it runs towards
    // smaller coordinates, so the characters that fall off the far edge are the first ones, not
    // the last.
    const bool along_x = rotation == 0 || rotation == 180;
    const bool forwards = rotation == 0 || rotation == 90;  // away from the point, or back towards 0
    const std::int64_t origin = along_x ? at_x(x) : at_y(y);
    // The buffer may not exist yet, so an unset size falls back to the same defaults that buffer()
    // will install below.
    const std::int64_t length = along_x ? (r.width_ ? r.width_ : default_label_width)
                                        : (r.height_ ? r.height_ : default_label_height);
    const auto count = static_cast<std::int64_t>(content.size());
    // With a step of 10 dots, a length of 464 and the text running forwards from 400, last is (64
    // + 9) / 10 = 7 characters. Running backwards from 500, first is 36 / 10 = 3: characters 0 to
    // 2 lie at 470 and beyond, while character 3 covers 460 to 470 and is partly visible.
    std::int64_t first = forwards ? 0 : std::max<std::int64_t>(0, (origin - length) / step);
    std::int64_t last = forwards ? (length > origin ? (length - origin + step - 1) / step : 0)
                                 : (origin + step - 1) / step;
    // Limited to the content's length first, because clamp needs its lower bound not to exceed its
    // upper one. The result is a valid, possibly empty, range for substr.
    first = std::min(first, count);
    last = std::clamp(last, first, count);
    auto shown = std::string_view(content).substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
    auto drawn = raster::draw_text(shown, *font, static_cast<int>(xm), static_cast<int>(ym));
    // Looks at the whole content, so the note also appears when the odd byte lies in the part that
    // is not drawn.
    bool unknown = std::any_of(content.begin(), content.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E;
    });
    if (unknown) note("bytes outside printable ASCII drawn as boxes; the printer prints them from its code page");
    // Moves the anchor past the skipped characters: first = 3 with a step of 10 going backwards
    // gives -30, so the remaining text stays where it would have been in the full line.
    std::int64_t shift = forwards ? first * step : -first * step;
    std::int64_t ax = at_x(x) + (along_x ? shift : 0), ay = at_y(y) + (along_x ? 0 : shift);
    bool inside = stamp(r.buffer(line), drawn.image, ax, ay, static_cast<int>(rotation));
    // The stamped image holds only the kept characters, so dropped ones have to be counted as
    // outside separately.
    outside_unless(inside && first == 0 && last == count);
  }

  // Alignments 0 and 1 are both drawn from the left; anything higher makes the caller skip its
  // command, since the note is already written here.
  bool aligned_left(size_t index) {
    auto a = numbers(std::array<size_t, 1>{index});
    if (!a) return false;
    if ((*a)[0] > 1) {
      note("alignment other than left is not drawn; skipped");
      return false;
    }
    return true;
  }

  void barcode() {
    if (!count_is(9, 10)) return;
    // Arguments are x, y, type, height, readable flag, rotation, narrow, wide, an optional
    // alignment and the content. Index 2 is the type name and is read as text.
    auto n = numbers(std::array<size_t, 7>{0, 1, 3, 4, 5, 6, 7});
    if (!n) return;
    auto [x, y, height, readable, rotation, narrow, wide] = *n;
    const std::string& type = job.arguments[2].text;
    const std::optional<label::Symbology> symbology = symbology_of_type(type);
    if (!symbology) {
      note(fmt::format("type \"{}\" is not drawn by the renderer; skipped", printable(type)));
      return;
    }
    if (!is_rotation(rotation)) {
      note(fmt::format("rotation {} is not 0, 90, 180 or 270; skipped", rotation));
      return;
    }
    if (readable > 3) {
      note("human-readable flag must be 0 to 3; skipped");
      return;
    }
    if (narrow < 1 || wide < 1 || narrow > kMaxBarWidth || wide > kMaxBarWidth) {
      note("narrow and wide bars must be 1 to 10 dots; skipped");
      return;
    }
    if (height < 1 || height > static_cast<std::uint32_t>(kMaxHeight)) {
      note("height out of range; skipped");
      return;
    }
    if (job.arguments.size() == 10 && !aligned_left(8)) return;
    const Argument& content = job.arguments.back();
    // Fetched before the window is worked out, because without an earlier SIZE this call is what
    // gives the image its width and height.
    raster::Bitmap& image = r.buffer(line);
    const std::int64_t px = at_x(x), py = at_y(y);
    // Limits drawing to what can be seen, so a long code or a height near the 16384 limit does not
    // build a huge image for dots off the label.
    const auto view = visible_part(px, py, static_cast<int>(rotation), image.width, image.height);
    auto symbol = layout::draw_barcode({*symbology, content.text, static_cast<int>(height), static_cast<int>(readable),
                                static_cast<int>(narrow), static_cast<int>(wide)},
                               view);
    if (!symbol) {
      note(fmt::format("\"{}\" cannot be encoded: {}; skipped", printable(content.text), symbol.error()));
      return;
    }
    // The part drawn starts at (left, top) of the whole symbol.
    std::int64_t sx = px, sy = py;
    // The offset into the symbol has to be turned with it. At 90 degrees, a part that begins 36
    // dots down the symbol at px = 100 is stamped at x = 100 - 36 = 64.
    switch (rotation) {
      case 90: sx = px - symbol->top; sy = py + symbol->left; break;
      case 180: sx = px - symbol->left; sy = py - symbol->top; break;
      case 270: sx = px + symbol->top; sy = py - symbol->left; break;
      default: sx = px + symbol->left; sy = py + symbol->top; break;
    }
    stamp(image, symbol->image, sx, sy, static_cast<int>(rotation));
    // Judged by the full symbol's size, because the stamped part has already been cut to the label
    // and would hide that something is missing.
    outside_unless(fits(px, py, symbol->width, symbol->height, static_cast<int>(rotation), image.width, image.height));
  }

  void qrcode() {
    // x, y, level, cell, mode, rotation, [model,] [mask,] content
    if (!count_is(7, 9)) return;
    // Only the numeric arguments are read here; level, mode and the optional ones are checked as
    // text below.
    auto n = numbers(std::array<size_t, 3>{0, 1, 3});
    if (!n) return;
    auto [x, y, cell] = *n;
    const std::string& level = job.arguments[2].text;
    if (level != "L" && level != "M" && level != "Q" && level != "H") {
      note(fmt::format("error correction \"{}\" is not L, M, Q or H; skipped", printable(level)));
      return;
    }
    if (cell < 1 || cell > kMaxQrCell) {
      note("cell width must be 1 to 10; skipped");
      return;
    }
    if (job.arguments[4].text != "A") {
      note("only the automatic mode A is drawn; skipped");
      return;
    }
    auto rotation = numbers(std::array<size_t, 1>{5});
    if (!rotation) return;
    if (!is_rotation((*rotation)[0])) {
      note(fmt::format("rotation {} is not 0, 90, 180 or 270; skipped", (*rotation)[0]));
      return;
    }
    bool model_given = false;
    // Walks the optional arguments between the rotation and the content, which is the last one and
    // must not be taken for an option. Model and mask may come in either order. A mask S0 to S8 is
    // accepted but not passed on to the drawing.
    for (size_t i = 6; i + 1 < job.arguments.size(); ++i) {
      const std::string& extra = job.arguments[i].text;
      if (extra == "M1") {
        note("model 1 symbols are not drawn; skipped");
        return;
      }
      bool mask = extra.size() == 2 && extra[0] == 'S' && extra[1] >= '0' && extra[1] <= '8';
      model_given = model_given || extra == "M2";
      if (extra != "M2" && !mask) {
        note(fmt::format("argument \"{}\" is neither a model nor a mask; skipped", printable(extra)));
        return;
      }
    }
    if (!model_given) note("no model given: printers take model 1; drawn as model 2");
    const Argument& content = job.arguments.back();
    // level[0] is the whole level, since the check above lets through only one-letter texts.
    auto symbol = layout::draw_qr_code(content.text, level[0], static_cast<int>(cell));
    if (!symbol) {
      note(fmt::format("cannot be encoded: {}; skipped", symbol.error()));
      return;
    }
    outside_unless(stamp(r.buffer(line), *symbol, at_x(x), at_y(y), static_cast<int>((*rotation)[0])));
  }

  // Wraps the grid's dots in a bitmap so that stamp can turn them about (x, y) like any other
  // image. The grid must hold width x height dots in the bitmap's own order.
  void stamp_symbol(const layout::DotGrid& grid, std::uint32_t x, std::uint32_t y, std::uint32_t rotation) {
    raster::Bitmap shape(grid.width, grid.height);
    shape.dots = grid.dots;
    outside_unless(stamp(r.buffer(line), shape, at_x(x), at_y(y), static_cast<int>(rotation)));
  }

  // "x6", "E4": the number after a one-letter option name.
  static std::optional<std::uint32_t> option(const Argument& arg, char name) {
    // The name matches in either case, as lower-case ASCII letters lie 'a' - 'A' above the
    // capitals: "x6" and "X6" both give 6 for 'X'. A bare letter or a quoted text is no option.
    if (arg.quoted || arg.text.size() < 2 || (arg.text[0] != name && arg.text[0] != name + ('a' - 'A'))) return std::nullopt;
    return parse_uint(std::string_view(arg.text).substr(1));
  }

  // True for a quarter turn that can be drawn, 0 included; otherwise the note is written here and
  // the caller just returns.
  bool turned_right(std::uint32_t rotation) {
    if (is_rotation(rotation)) return true;
    note(fmt::format("rotation {} is not 0, 90, 180 or 270; skipped", rotation));
    return false;
  }

  void draw_matrix_symbol(layout::MatrixKind kind, std::string_view data, bool gs1, const layout::MatrixParams& params,
                          std::uint32_t x, std::uint32_t y, std::uint32_t rotation) {
    auto symbol = layout::encode_matrix(kind, data, gs1, params);
    if (!symbol) {
      note(fmt::format("\"{}\" cannot be encoded: {}; skipped", printable(data), symbol.error()));
      return;
    }
    // The encoder returns its own parameters, so the dot sizes the command asked for are put back
    // before drawing.
    symbol->params.module = params.module;
    symbol->params.row_height = params.row_height;
    stamp_symbol(layout::draw_matrix(*symbol), x, y, rotation);
  }

  // DMATRIX x,y,w,h,[c#,x#,r#,a#,]rows,cols,"data"
  void dmatrix() {
    // count_is is called for its note here; the cast to void lets the handler return in the same
    // statement. Five arguments are the least: x, y, w, h and the data.
    if (job.arguments.size() < 5) return void(count_is(5, 11));
    auto n = numbers(std::array<size_t, 2>{0, 1});
    if (!n) return;
    std::optional<char> escape;
    // These stand when the command names no X or R option. The w and h arguments are not read.
    std::uint32_t module = 6, rotation = 0;
    std::vector<std::uint32_t> sizes;
    for (size_t i = 4; i + 1 < job.arguments.size(); ++i) {
      const Argument& a = job.arguments[i];
      // The number is a character code: "C126" makes the escape character '~'. Options are told
      // apart by their letter, so their order is free, while bare numbers are collected as rows
      // and then columns.
      if (auto c = option(a, 'C')) escape = static_cast<char>(*c);
      else if (auto m = option(a, 'X')) module = *m;
      else if (auto t = option(a, 'R')) rotation = *t;
      else if (option(a, 'A')) continue;
      else if (auto v = parse_uint(a.text); v && !a.quoted) sizes.push_back(*v);
      else return note(fmt::format("argument \"{}\" is not an option of DMATRIX; skipped", printable(a.text)));
    }
    if (!turned_right(rotation)) return;
    if (module < 1 || module > 40) return note("module size must be 1 to 40 dots; skipped");
    std::string data = job.arguments.back().text;
    bool gs1 = false;
    // Data that begins with the escape character and "1", such as "~1" after C126, is GS1. Those
    // two characters are cut off, and the same pair is passed on as the mark for the rest. Other
    // data is encoded as typed, escape characters included.
    if (escape) {
      const std::string fnc1 = std::string(1, *escape) + "1";
      if (data.starts_with(fnc1)) {
        auto element_string = label::element_string_of(std::string_view(data).substr(2), fnc1);
        if (!element_string) return note(fmt::format("GS1 data: {}; skipped", element_string.error()));
        data = *element_string;
        gs1 = true;
      }
    }
    layout::MatrixParams params;
    params.module = static_cast<int>(module);
    if (sizes.size() >= 1) {
      // The encoder's size is the position in this list counted from 1: 10 gives 1, 32 gives 10
      // and 144 gives 24. If columns are given they must equal the rows; with no sizes at all,
      // params.size keeps its default.
      constexpr int kSides[] = {10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};
      auto side = std::find(std::begin(kSides), std::end(kSides), static_cast<int>(sizes[0]));
      if (side == std::end(kSides) || (sizes.size() > 1 && sizes[1] != sizes[0]))
        return note("only square symbols of ECC 200 sizes are drawn; skipped");
      params.size = static_cast<int>(side - std::begin(kSides)) + 1;
    }
    draw_matrix_symbol(layout::MatrixKind::datamatrix, data, gs1, params, (*n)[0], (*n)[1], rotation);
  }

  // PDF417 x,y,w,h,rotate,[E#,W#,H#,R#,C#,...]"data"
  void pdf417() {
    if (job.arguments.size() < 6) return void(count_is(6, 16));
    auto n = numbers(std::array<size_t, 3>{0, 1, 4});
    if (!n) return;
    auto [x, y, rotation] = *n;
    if (!turned_right(rotation)) return;
    // Starting values for the options that are not given; E, W, H and C each overwrite one of
    // them. R is accepted and ignored.
    layout::MatrixParams params{0, -1, 2, 6};
    for (size_t i = 5; i + 1 < job.arguments.size(); ++i) {
      const Argument& a = job.arguments[i];
      if (auto e = option(a, 'E')) params.level = static_cast<int>(*e);
      else if (auto w = option(a, 'W')) params.module = static_cast<int>(*w);
      else if (auto h = option(a, 'H')) params.row_height = static_cast<int>(*h);
      else if (auto c = option(a, 'C')) params.size = static_cast<int>(*c);
      else if (option(a, 'R')) continue;
      else return note(fmt::format("option \"{}\" is not drawn; skipped", printable(a.text)));
    }
    // Also catches numbers too large for int: W4294967295 turns into -1 in the cast and fails the
    // lower bound.
    if (params.module < 1 || params.module > 40 || params.row_height < 1 || params.row_height > 400)
      return note("module width or row height out of range; skipped");
    draw_matrix_symbol(layout::MatrixKind::pdf417, job.arguments.back().text, false, params, x, y, rotation);
  }

  // AZTEC x,y,rotate,[size,]ecp,flg,menu,multi,rev,"data"
  void aztec() {
    if (!count_is(9, 10)) return;
    const bool sized = job.arguments.size() == 10;
    // The optional module size sits before the error control and pushes it from index 3 to 4, so
    // the argument count decides which one is read.
    auto n = numbers(std::array<size_t, 4>{0, 1, 2, sized ? 4u : 3u});
    if (!n) return;
    auto [x, y, rotation, ecp] = *n;
    if (!turned_right(rotation)) return;
    std::uint32_t module = 6;
    if (sized) {
      auto m = numbers(std::array<size_t, 1>{3});
      if (!m) return;
      module = (*m)[0];
    }
    if (module < 1 || module > 40) return note("module size must be 1 to 40 dots; skipped");
    layout::MatrixParams params;
    params.module = static_cast<int>(module);
    params.size = layout::aztec_zint_size(static_cast<int>(ecp));
    // A size of 0 means that no symbol matches the error control asked for, except when 0 itself
    // was given, which is let through.
    if (ecp != 0 && params.size == 0) return note(fmt::format("error control {} is not drawn; skipped", ecp));
    draw_matrix_symbol(layout::MatrixKind::aztec, job.arguments.back().text, false, params, x, y, rotation);
  }

  // MAXICODE x,y,mode,[class,country,post,]"data"
  void maxicode() {
    if (!count_is(4, 8)) return;
    auto n = numbers(std::array<size_t, 3>{0, 1, 2});
    if (!n) return;
    // Longer forms carry class, country and post code for other modes. They pass the count check
    // above so that they get this more exact note.
    if ((*n)[2] != 4 || job.arguments.size() != 4) return note("only mode 4 symbols are drawn; skipped");
    auto drawn = layout::draw_maxicode(job.arguments.back().text, static_cast<std::uint32_t>(r.dots_per_mm_));
    if (!drawn) return note(fmt::format("cannot be encoded: {}; skipped", drawn.error()));
    // The command has no rotation argument, so the symbol is stamped unturned.
    stamp_symbol(*drawn, (*n)[0], (*n)[1], 0);
  }

  void bitmap(const BitmapHeader& header, std::string_view data) {
    if (header.mode > 2) {
      note(fmt::format("mode {} is not 0, 1 or 2; skipped", header.mode));
      return;
    }
    // feed_line cuts the data to at most the payload, so a shorter piece means the job ran out.
    // Without this test the loops below would read past its end.
    if (data.size() < header.payload) {
      note(fmt::format("{} data bytes of {}: the job ends early; skipped", data.size(), header.payload));
      return;
    }
    raster::Bitmap& image = r.buffer(line);
    const std::int64_t left = at_x(header.x), top = at_y(header.y);
    const std::int64_t width = std::int64_t{header.width_bytes} * 8, height = header.height;
    // Only the rows and bytes that reach the label are visited.
    const std::int64_t row0 = std::max<std::int64_t>(0, -top);
    // For 2 bytes per row at left = 460 on a 464-dot wide image, col1 is min(16, 4) = 4, so only
    // the first four dots of each row are touched.
    const std::int64_t row1 = std::min<std::int64_t>(height, image.height - top);
    const std::int64_t col0 = std::max<std::int64_t>(0, -left);
    const std::int64_t col1 = std::min<std::int64_t>(width, image.width - left);
    for (std::int64_t row = row0; row < row1; ++row) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(data.data()) + row * header.width_bytes;
      auto* dots = image.dots.data() + (top + row) * image.width + left;
      // The highest bit is the leftmost dot: column 10 is in byte 10 >> 3 = 1, at bit 7 - 2 = 5.
      for (std::int64_t col = col0; col < col1; ++col) {
        // A 0 bit prints a dot.
        const bool black = ((bytes[col >> 3] >> (7 - (col & 7))) & 1) == 0;
        // Mode 0 replaces what is there, so its white dots erase; mode 1 only adds black; mode 2
        // flips the dots under its black ones.
        switch (header.mode) {
          case 0: dots[col] = black ? 1 : 0; break;
          case 1: if (black) dots[col] = 1; break;
          default: if (black) dots[col] ^= 1; break;
        }
      }
    }
    // A bitmap without any area has nothing to lose, so it gets no note wherever it stands.
    outside_unless(width == 0 || height == 0 ||
                   (left >= 0 && top >= 0 && left + width <= image.width && top + height <= image.height));
  }

  void bar() {
    if (!count_is(4, 4)) return;
    auto n = numbers(std::array<size_t, 4>{0, 1, 2, 3});
    if (!n) return;
    auto [x, y, w, h] = *n;
    outside_unless(raster::fill_rect(r.buffer(line), at_x(x), at_y(y), w, h));
  }

  void box() {
    if (!count_is(5, 6)) return;
    auto n = numbers(std::array<size_t, 5>{0, 1, 2, 3, 4});
    if (!n) return;
    auto [x0, y0, x1, y1, t] = *n;
    // Has to come before the subtraction below: the corners are unsigned, and x1 - x0 would wrap
    // to a huge width.
    if (x1 < x0 || y1 < y0) {
      note("the end lies before the start; skipped");
      return;
    }
    std::uint32_t radius = 0;
    if (job.arguments.size() == 6) {
      auto r6 = numbers(std::array<size_t, 1>{5});
      if (!r6) return;
      radius = (*r6)[0];
    }
    raster::Bitmap& image = r.buffer(line);
    std::int64_t left = at_x(x0), top = at_y(y0), w = x1 - x0, h = y1 - y0;
    if (radius > 0) {
      outside_unless(raster::draw_rounded_box(image, left, top, w, h, t, radius));
      return;
    }
    // Top, bottom, left and right bars. The thickness is capped at the side's length, so with h =
    // 10 and t = 20 both horizontal bars cover the full height and do not start above the box.
    bool inside = raster::fill_rect(image, left, top, w, std::min<std::int64_t>(t, h));
    // fill_rect stands before "&& inside" on purpose: the other way round, one bar that leaves the
    // label would keep the remaining ones from being drawn.
    inside = raster::fill_rect(image, left, top + h - std::min<std::int64_t>(t, h), w, std::min<std::int64_t>(t, h)) && inside;
    inside = raster::fill_rect(image, left, top, std::min<std::int64_t>(t, w), h) && inside;
    inside = raster::fill_rect(image, left + w - std::min<std::int64_t>(t, w), top, std::min<std::int64_t>(t, w), h) && inside;
    outside_unless(inside);
  }

  // Turns the area over: black dots white and white ones black, as printers do.
  void reverse() {
    if (!count_is(4, 4)) return;
    auto n = numbers(std::array<size_t, 4>{0, 1, 2, 3});
    if (!n) return;
    auto [x, y, w, h] = *n;
    outside_unless(raster::invert_rect(r.buffer(line), at_x(x), at_y(y), w, h));
  }

  void print() {
    if (!count_is(1, 2)) return;
    auto sets = numbers(std::array<size_t, 1>{0});
    if (!sets) return;
    std::uint32_t copies = 1;
    if (job.arguments.size() == 2) {
      auto c = numbers(std::array<size_t, 1>{1});
      if (!c) return;
      copies = (*c)[0];
    }
    // Zero is a valid number but gives no label, so nothing is added to the list and a CUT that
    // follows applies to the label before.
    if ((*sets)[0] == 0 || copies == 0) {
      note("prints nothing with 0 sets or copies");
      return;
    }
    r.print(line, (*sets)[0], copies);
  }

  // Shared by the commands without arguments, so that an argument count other than 0 is noted and
  // the command is not run.
  void no_arguments(void (CommandRunner::*then)()) {
    if (count_is(0, 0)) (this->*then)();
  }

  // Goes through buffer(), so a CLS before any SIZE already settles the label on the default size
  // and notes it.
  void cls() { r.buffer(line).clear(); }

  void cut() {
    // The list is also empty after take_labels, so a CUT must be fed before its label is taken.
    if (r.labels_.empty()) {
      note("nothing printed to cut after");
      return;
    }
    r.labels_.back().cut = true;
  }

  void formfeed() {
    // Clears a copy, so a form feed leaves the current drawing in place for a later PRINT.
    raster::Bitmap blank = r.buffer(line);
    blank.clear();
    RenderedLabel label;
    label.image = std::move(blank);
    label.fed = true;
    label.cut = r.cutter_;
    label.line = line;
    r.labels_.push_back(std::move(label));
  }

  void run() {
    const std::string& c = job.command;
    if (c == "SIZE") return size();
    if (c == "GAP" || c == "BLINE") return stock();
    if (c == "DIRECTION") return direction();
    if (c == "REFERENCE") return reference();
    if (c == "DENSITY") return density();
    if (c == "SPEED") return speed();
    if (c == "SET CUTTER") return cutter();
    if (c == "CLS") return no_arguments(&CommandRunner::cls);
    if (c == "TEXT") return text();
    if (c == "BARCODE") return barcode();
    if (c == "QRCODE") return qrcode();
    if (c == "DMATRIX") return dmatrix();
    if (c == "PDF417") return pdf417();
    if (c == "AZTEC") return aztec();
    if (c == "MAXICODE") return maxicode();
    // feed_line runs a BITMAP with a readable header itself, so one that arrives here had a header
    // that could not be read.
    if (c == "BITMAP") {
      r.note(line, "BITMAP: the header is not x,y,width,height,mode followed by the data; skipped");
      return;
    }
    if (c == "BAR") return bar();
    if (c == "BOX") return box();
    if (c == "REVERSE") return reverse();
    if (c == "PRINT") return print();
    if (c == "CUT") return no_arguments(&CommandRunner::cut);
    if (c == "FORMFEED") return no_arguments(&CommandRunner::formfeed);
    r.note(line, fmt::format("unknown command \"{}\"; skipped", printable(c)));
  }
};

// Diagnostics stay in the order they arise; several may carry the same line number.
void Renderer::note(int line, std::string message) { diagnostics_.push_back({line, std::move(message)}); }

// The bitmap is made on first use. The returned reference lasts only until a SIZE with other
// dimensions drops it, so handlers fetch it anew for each command.
raster::Bitmap& Renderer::buffer(int line) {
  // A width of 0 stands for "no SIZE accepted yet". Storing the defaults ends that state, so the
  // note appears once per job and not for every drawing line.
  if (width_ == 0) {
    note(line, "no SIZE before this line; the label is taken as 4 x 6 inches");
    width_ = default_label_width;
    height_ = default_label_height;
  }
  if (!buffer_) buffer_.emplace(width_, height_);
  return *buffer_;
}

void Renderer::print(int line, std::uint32_t sets, std::uint32_t copies) {
  RenderedLabel label;
  // A copy: the buffer is neither cleared nor turned, so a second PRINT without CLS gives the same
  // picture again, and turning or mirroring applies to the label alone.
  label.image = buffer(line);
  if (turned_) label.image = raster::turned_half(label.image);
  if (mirrored_) label.image = mirrored(label.image);
  // Multiplied in 64 bits and then capped: 70000 sets of 70000 copies are 4900000000, which
  // becomes 4294967295 where a 32-bit product would have wrapped.
  std::uint64_t total = std::uint64_t{sets} * copies;
  label.copies = total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(total);
  label.cut = cutter_;
  label.line = line;
  labels_.push_back(std::move(label));
}

void Renderer::feed_line(std::string_view line, int number) {
  // Tested first, because the data may contain any byte and must not be trimmed or parsed as text.
  // The caller has to pass the line with its data bytes, line feeds included.
  if (auto header = read_bitmap_header(line)) {
    std::string_view rest = line.substr(header->length);
    // Limited to what is left of the line, so a job that breaks off gives short data, which
    // bitmap() then reports.
    std::string_view data = rest.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(header->payload, rest.size())));
    std::string_view after = rest.substr(data.size());
    // Carries only the command word for the notes; the header takes the place of the arguments.
    JobLine job{"BITMAP", {}};
    CommandRunner runner{*this, number, job};
    runner.bitmap(*header, data);
    // A lone CR is the first half of the CR LF line end and not stray text.
    if (!after.empty() && after != "\r") note(number, "BITMAP: text after the data; ignored");
    return;
  }
  // Done only on the text path: in a BITMAP line, a last byte of 0x0D may belong to the picture.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
  if (blank) return;
  auto job = read_job_line(line);
  if (!job) {
    note(number, fmt::format("{}; line skipped", job.error()));
    return;
  }
  CommandRunner{*this, number, *job}.run();
}

// Leaves a diagnostic only; settings, buffer and finished labels stay as they were.
void Renderer::skip_long_line(int number, std::uint64_t length) {
  note(number, fmt::format("{} bytes, longer than any job line ({} bytes); skipped", length, max_line_bytes));
}

// Leaves an empty list behind, so labels can be collected while a job is still being fed. The
// settings and the buffer carry on.
std::vector<RenderedLabel> Renderer::take_labels() { return std::exchange(labels_, {}); }
std::vector<Diagnostic> Renderer::take_diagnostics() { return std::exchange(diagnostics_, {}); }

RenderResult render_tspl_job(std::string_view job, std::uint32_t dots_per_mm) {
  Renderer renderer(dots_per_mm);
  // Counts fed lines, starting at 1. A BITMAP counts as one line however many line feeds its data
  // holds, so later numbers can differ from those of a text editor.
  int number = 0;
  while (!job.empty()) {
    // A BITMAP's data bytes may hold line ends: its line ends after them.
    size_t from = 0;
    if (auto header = read_bitmap_header(job)) {
      // "BITMAP 0,0,2,3,0," is 17 bytes and announces 2 * 3 = 6 more, so the search for the line
      // end starts at 23. The limit keeps that start within a job that ends early.
      from = static_cast<size_t>(std::min<std::uint64_t>(header->length + header->payload, job.size()));
    }
    size_t end = job.find('\n', from);
    renderer.feed_line(job.substr(0, end), ++number);
    // A last line without a line feed has been fed whole by then, and the empty view ends the
    // loop.
    job = end == std::string_view::npos ? std::string_view{} : job.substr(end + 1);
  }
  return {renderer.take_labels(), renderer.take_diagnostics()};
}

}  // namespace tarvik::tspl
