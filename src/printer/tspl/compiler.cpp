#include "printer/tspl/compiler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

#include "printer/tspl/picture.h"
#include "printer/tspl/printer_font_line.h"
#include "printer/tspl/symbol_layout.h"
#include "printer/tspl/text_bitmap.h"
#include "printer/tspl/text_layout.h"
#include "printer/tspl/tspl_string.h"

namespace tarvik::tspl {

std::uint32_t dots(double mm) {
  double d = std::round(mm * 8.0);
  if (!(d > 0)) return 0;
  if (d >= 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(d);
}

namespace {

constexpr std::string_view kEol = "\r\n";

void append_uint(std::string& out, std::uint32_t value) {
  char buf[10];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

// Shortest text that reads back as the same double, never in exponent form:
// 58 -> "58", 101.6 -> "101.6", 0.5 -> "0.5".
void append_mm(std::string& out, double mm) {
  if (std::isnan(mm)) {
    out.append("NaN");
    return;
  }
  if (std::isinf(mm)) {
    out.append(mm < 0 ? "-inf" : "inf");
    return;
  }
  char buf[512];  // room for the longest fixed form of a double
  auto res = std::to_chars(buf, buf + sizeof buf, mm, std::chars_format::fixed);
  out.append(buf, res.ptr);
}

// Line and box stroke: absent 4 dots, else 2 per quarter millimetre, at least 2.
std::uint32_t stroke(const std::optional<std::uint32_t>& thickness) {
  if (!thickness) return 4;
  std::uint32_t t = *thickness * 2u;  // wraps like the rest of the dot arithmetic
  return t < 3 ? 2 : t;
}

// Like parsing an unsigned 32-bit number: one optional "+", then at least one
// digit and nothing else.
std::optional<std::uint32_t> parse_u32(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    if (n > 4294967295u) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

struct Font {
  std::string_view name;
  std::uint32_t line_step;
  std::uint32_t multiplier;
  int cell_height;  // dots: the printer font's cell height times the multiplier
  render::BuiltInFont cell() const { return *render::built_in_font(name); }
};

Font font_for(const std::optional<std::string>& font_size) {
  constexpr Font kDefault{"2", 24, 1, 20};
  if (!font_size) return kDefault;
  auto n = parse_u32(*font_size);
  if (!n) return kDefault;
  switch (*n) {
    case 1: return {"1", 16, 1, 12};
    case 2: return {"2", 24, 1, 20};
    case 3: return {"3", 30, 1, 24};
    case 4: return {"3", 76, 2, 48};
    case 5: return {"4", 104, 2, 64};
    default: return {"3", 30, 1, 24};
  }
}

// What drawing needs beyond the element: the drawer of lines the printer's
// fonts cannot print, where characters no font has are noted, the drawer of
// SVG pictures, the label's dots.
struct Context {
  TextDrawer& text;
  CompileNotes* notes;
  platform::SvgRasteriser* svg;
  int label_width;
  int label_height;
};

bool printable_ascii(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The line without the control characters a quoted argument leaves out.
std::string without_controls(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) out.push_back(c);
  }
  return out;
}

// The same, keeping the line breaks the layout splits at.
std::string without_controls_but_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    bool crlf = b == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if ((b >= 0x20 && b != 0x7F) || b == '\n' || crlf) out.push_back(text[i]);
  }
  return out;
}

// A label's side in dots, within what any printer (and the renderer) takes.
int label_dots(double mm, int limit) { return static_cast<int>(std::min<std::uint32_t>(dots(mm), static_cast<std::uint32_t>(limit))); }

// "x,y," with the element's position in dots.
void append_position(std::string& out, const ElementBase& e) {
  append_uint(out, dots(e.x));
  out.push_back(',');
  append_uint(out, dots(e.y));
  out.push_back(',');
}

// A size in points the drawer can take: 10 when it is not a number, else within 1 .. 1000.
double font_points(const std::optional<double>& points) {
  if (!points || std::isnan(*points)) return 10;
  return std::clamp(*points, 1.0, 1000.0);
}

// A text in a typeface: the whole block laid out here and drawn line by line
// as dots, turned about (x, y) as one.
void draw_in_typeface(std::string& out, const Context& context, const TextElement& e) {
  const FaceChoice face{*e.font_family, e.bold.value_or(false), e.italic.value_or(false)};
  const double em = em_dots_of_points(font_points(e.font_size_pt));
  const FaceMetrics metrics = context.text.metrics(face, em);
  if (!metrics.found && context.notes) {
    auto& missing = context.notes->missing_fonts;
    if (std::find(missing.begin(), missing.end(), face.family) == missing.end()) missing.push_back(face.family);
  }
  const std::string content = without_controls_but_breaks(e.content);
  const double width = e.width ? static_cast<double>(dots(*e.width)) : 0.0;
  auto lines = lay_out_lines(content, width, align_of(e.align),
                             [&](std::string_view text) { return context.text.measure(text, face, em); });
  const int line_height = std::max(1, static_cast<int>(std::lround(metrics.line_height)));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TextPlacement place{dots(e.x), dots(e.y), e.rotation.value_or(0), line_height, context.label_width,
                        context.label_height};
    place.along = std::lround(lines[i].left);
    place.down = std::llround(static_cast<double>(i) * metrics.line_height);
    const std::string& text = lines[i].text;
    append_line_bitmap(
        out, [&](int left, int window) { return context.text.draw(text, face, em, left, window); }, place,
        context.notes ? &context.notes->missing_characters : nullptr);
  }
}

void append_text_line(std::string& out, std::uint32_t x, std::uint32_t y, const Font& font, std::uint32_t rotation,
                      std::string_view line) {
  out.append("TEXT ");
  append_uint(out, x);
  out.push_back(',');
  append_uint(out, y);
  out.push_back(',');
  append_quoted(out, font.name);
  out.push_back(',');
  append_uint(out, rotation);
  out.push_back(',');
  append_uint(out, font.multiplier);
  out.push_back(',');
  append_uint(out, font.multiplier);
  out.push_back(',');
  append_quoted(out, line);
  out.append(kEol);
}

void draw(std::string& out, const Context& context, const TextElement& e) {
  if (e.font_family && *e.font_family != "printer") {
    draw_in_typeface(out, context, e);
    return;
  }
  const Font font = font_for(e.font_size);
  const std::uint32_t x = dots(e.x);
  const std::uint32_t y = dots(e.y);
  const std::uint32_t rotation = e.rotation.value_or(0);
  const bool bold = e.bold.value_or(false);
  std::string_view rest = e.content;
  std::uint32_t offset = 0;
  // One TEXT line per line of content.
  while (!rest.empty()) {
    const std::string_view line = take_content_line(rest);
    if (!printable_ascii(line)) {
      // Printer fonts hold one code page: such a line is drawn here, as dots
      // in the printer font's cells.
      TextPlacement place{x, static_cast<std::int64_t>(std::uint64_t{y} + offset), rotation, font.cell_height, context.label_width,
                          context.label_height};
      const std::string text = without_controls(line);
      DrawLineWindow drawn = [&](int left, int window) {
        return draw_printer_font_line(text, font.cell(), static_cast<int>(font.multiplier), context.text, left, window);
      };
      if (bold) drawn = emboldened(std::move(drawn));
      append_line_bitmap(out, drawn, place, context.notes ? &context.notes->missing_characters : nullptr);
      offset += font.line_step;
      continue;
    }
    append_text_line(out, x, y + offset, font, rotation, line);
    if (bold) {
      // Bold is the line once more, one dot further along it.
      const std::uint32_t line_y = y + offset;
      switch (rotation) {
        case 90: append_text_line(out, x, line_y + 1, font, rotation, line); break;
        case 180: append_text_line(out, x > 0 ? x - 1 : x + 1, line_y, font, rotation, line); break;
        case 270: append_text_line(out, x, line_y > 0 ? line_y - 1 : line_y + 1, font, rotation, line); break;
        default: append_text_line(out, x + 1, line_y, font, rotation, line); break;
      }
    }
    offset += font.line_step;
  }
}

void draw(std::string& out, const Context&, const BarcodeElement& e) {
  const BarcodeLayout layout = barcode_layout(e);
  out.append("BARCODE ");
  append_position(out, e);
  append_quoted(out, layout.type);
  out.push_back(',');
  append_uint(out, layout.height);
  out.push_back(',');
  append_uint(out, layout.readable);
  out.push_back(',');
  append_uint(out, e.rotation.value_or(0));
  out.push_back(',');
  append_uint(out, layout.narrow);
  out.push_back(',');
  append_uint(out, layout.wide);
  out.push_back(',');
  append_quoted(out, e.content);
  out.append(kEol);
}

void draw(std::string& out, const Context&, const QrCodeElement& e) {
  const QrLayout layout = qr_layout(e);
  out.append("QRCODE ");
  append_position(out, e);
  out.append(layout.level);
  out.push_back(',');
  append_uint(out, layout.fit.cell);
  out.append(",A,");
  append_uint(out, e.rotation.value_or(0));
  out.append(",M2,");
  append_quoted(out, e.content);
  out.append(kEol);
}

void draw(std::string& out, const Context&, const LineElement& e) {
  out.append("BAR ");
  append_position(out, e);
  append_uint(out, dots(e.width));
  out.push_back(',');
  append_uint(out, stroke(e.thickness));
  out.append(kEol);
}

void draw(std::string& out, const Context&, const BoxElement& e) {
  const std::uint32_t x = dots(e.x);
  const std::uint32_t y = dots(e.y);
  out.append("BOX ");
  append_uint(out, x);
  out.push_back(',');
  append_uint(out, y);
  out.push_back(',');
  append_uint(out, x + dots(e.width));
  out.push_back(',');
  append_uint(out, y + dots(e.height));
  out.push_back(',');
  append_uint(out, stroke(e.thickness));
  out.append(kEol);
}

void draw(std::string& out, const Context& context, const ImageElement& e) {
  const BlockPlacement place{dots(e.x), dots(e.y), e.rotation.value_or(0), context.label_width, context.label_height};
  auto drawn = append_image(out, e, dots(e.width), dots(e.height), place, context.svg);
  if (!drawn && context.notes) context.notes->left_out.push_back({e.id, drawn.error()});
}

std::string_view stock_line(const std::optional<PrintOptions>& options) {
  const std::string* paper = options && options->paper_type ? &*options->paper_type : nullptr;
  if (paper && (*paper == "continuous" || *paper == "cont")) return "GAP 0 mm,0 mm\r\n";
  if (paper && (*paper == "black" || *paper == "bline")) return "BLINE 2 mm,0 mm\r\n";
  return "GAP 2 mm,0 mm\r\n";
}

size_t estimated_size(const LabelDocument& document) {
  size_t size = 160;
  for (const auto& element : document.elements) {
    size += 64;
    std::visit(
        [&size](const auto& e) {
          if constexpr (requires { e.content; }) size += e.content.size();
        },
        element);
  }
  return size;
}

}  // namespace

std::string compile_tspl_job(const LabelDocument& document, const std::optional<PrintOptions>& options,
                             TextDrawer& text, CompileNotes* notes, platform::SvgRasteriser* svg) {
  std::string out;
  out.reserve(estimated_size(document));
  append_tspl_job(out, document, options, text, notes, svg);
  return out;
}

void append_tspl_job(std::string& out, const LabelDocument& document, const std::optional<PrintOptions>& options,
                     TextDrawer& text, CompileNotes* notes, platform::SvgRasteriser* svg) {
  out.append("SIZE ");
  append_mm(out, document.size.width);
  out.append(" mm,");
  append_mm(out, document.size.height);
  out.append(" mm\r\n");
  out.append(stock_line(options));
  out.append("DIRECTION 0,0\r\nREFERENCE 0,0\r\n");
  if (options && options->speed) {
    out.append("SPEED ");
    append_uint(out, std::clamp<std::uint32_t>(*options->speed, 1, 6));
    out.append(kEol);
  }
  if (options && options->density) {
    out.append("DENSITY ");
    append_uint(out, std::clamp<std::uint32_t>(*options->density, 1, 15));
    out.append(kEol);
  }
  out.append("CLS\r\n");

  const Context context{text, notes, svg, label_dots(document.size.width, max_label_width),
                        label_dots(document.size.height, max_label_height)};
  for (const auto& element : document.elements) {
    std::visit([&](const auto& e) { draw(out, context, e); }, element);
  }

  std::uint32_t copies = options ? options->copies.value_or(0) : 0;
  out.append("PRINT 1,");
  append_uint(out, std::clamp<std::uint32_t>(copies, 1, max_copies));
  out.append(kEol);
  if (options && options->auto_cut.value_or(false)) out.append("CUT\r\n");
}

}  // namespace tarvik::tspl
