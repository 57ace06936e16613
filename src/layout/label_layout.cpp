#include "layout/label_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

#include "label/symbology.h"
#include "layout/dot_block.h"
#include "layout/picture.h"
#include "layout/printer_font_line.h"
#include "layout/printer_fonts.h"
#include "layout/symbols.h"
#include "layout/symbol_layout.h"
#include "layout/text_bitmap.h"
#include "layout/text_layout.h"
#include "layout/text_reverse.h"

namespace tarvik::layout {


std::uint32_t dots(double mm, std::uint32_t dots_per_mm) {
  double d = std::round(mm * static_cast<double>(dots_per_mm));
  if (!(d > 0)) return 0;
  if (d >= 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(d);
}

namespace {

// What laying out needs beyond the element.
struct Context {
  TextDrawer& text;
  CompileNotes* notes;
  platform::SvgRasteriser* svg;
  int label_width;
  int label_height;
  std::uint32_t per_mm;
  // What the printer's language draws itself; the rest is drawn here as dots.
  const LanguageCapabilities& can;

  std::uint32_t at(double mm) const { return dots(mm, per_mm); }
  std::vector<std::string>* missing() const { return notes ? &notes->missing_characters : nullptr; }
  BlockPlacement placement(std::uint32_t x, std::uint32_t y, std::uint32_t rotation) const {
    return {x, y, rotation, label_width, label_height};
  }
};

bool printable_ascii(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The line without the control characters a quoted argument leaves out: what the printer encodes.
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

// ITF-14's data digits: the printer adds the check digit (the one typed was
// checked before printing).
std::string barcode_content(label::Symbology symbology, std::string_view content) {
  if (symbology == label::Symbology::itf14 && content.size() == 14) return std::string(content.substr(0, 13));
  return std::string(content);
}

// A label's side in dots, within what any printer (and the raster) takes.
int label_dots(double mm, std::uint32_t per_mm, int limit) {
  return static_cast<int>(std::min<std::uint32_t>(dots(mm, per_mm), static_cast<std::uint32_t>(limit)));
}

// Line and box stroke: absent half a millimetre, else the quarter millimetres
// given, at least a quarter (at 8 dots/mm: 4 dots, 2 a quarter, at least 2).
std::uint32_t stroke(const std::optional<std::uint32_t>& thickness, std::uint32_t per_mm) {
  const std::uint32_t quarter = std::max<std::uint32_t>(1, per_mm / 4);
  if (!thickness) return 2 * quarter;
  std::uint32_t t = *thickness * quarter;  // wraps like the rest of the dot arithmetic
  return t < quarter + 1 ? quarter : t;
}

// A size in points the drawer can take: 10 when it is not a number, else within 1 .. 1000.
double font_points(const std::optional<double>& points) {
  if (!points || std::isnan(*points)) return 10;
  return std::clamp(*points, 1.0, 1000.0);
}

void add_dots(Marks& out, const Context& context, const raster::Bitmap& image, std::uint32_t x, std::uint32_t y,
              std::uint32_t rotation, int top = 0) {
  append_turned_block(out, context.placement(x, y, rotation),
                      DotBlock{0, top, image.width, image.height, image.dots.data()});
}

// A text in a typeface: the whole block laid out here and drawn line by line
// as dots, turned about (x, y) as one.
void lay_out_in_typeface(Marks& out, const Context& context, const label::TextElement& e) {
  const FaceChoice face{*e.font_family, e.bold.value_or(false), e.italic.value_or(false)};
  const double em = em_dots_of_points(font_points(e.font_size_pt), context.per_mm);
  const FaceMetrics metrics = context.text.metrics(face, em);
  if (!metrics.found && context.notes) {
    auto& missing = context.notes->missing_fonts;
    if (std::find(missing.begin(), missing.end(), face.family) == missing.end()) missing.push_back(face.family);
  }
  const std::string content = without_controls_but_breaks(e.content);
  const double width = e.width ? static_cast<double>(context.at(*e.width)) : 0.0;
  auto lines = lay_out_lines(content, width, align_of(e.align),
                             [&](std::string_view text) { return context.text.measure(text, face, em); });
  const int line_height = std::max(1, static_cast<int>(std::lround(metrics.line_height)));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TextPlacement place{context.at(e.x), context.at(e.y), e.rotation.value_or(0), line_height, context.label_width,
                        context.label_height};
    place.along = std::lround(lines[i].left);
    place.down = std::llround(static_cast<double>(i) * metrics.line_height);
    const std::string& text = lines[i].text;
    append_line_bitmap(
        out, [&](int left, int window) { return context.text.draw(text, face, em, left, window); }, place,
        context.missing());
  }
}

void add_text_run(Marks& out, std::uint32_t x, std::uint32_t y, const PrinterFont& font, std::uint32_t rotation,
                  std::string_view line) {
  out.push_back(TextRunMark{x, y, font.font, rotation, font.multiplier, std::string(line)});
}

void lay_out(Marks& out, const Context& context, const label::TextElement& e) {
  if (e.font_family && *e.font_family != "printer") {
    lay_out_in_typeface(out, context, e);
    return;
  }
  const PrinterFont font = printer_font(e.font_size);
  const std::uint32_t x = context.at(e.x);
  const std::uint32_t y = context.at(e.y);
  const std::uint32_t rotation = e.rotation.value_or(0);
  const bool bold = e.bold.value_or(false);
  std::string_view rest = e.content;
  std::uint32_t offset = 0;
  // One line of marks per line of content.
  while (!rest.empty()) {
    const std::string_view line = take_content_line(rest);
    if (!context.can.printer_fonts || !printable_ascii(line)) {
      // Printer fonts hold one code page (and a language may have none like
      // the studio's): such a line is drawn here, as dots in the printer font's cells.
      TextPlacement place{x, static_cast<std::int64_t>(std::uint64_t{y} + offset), rotation, font.cell_height(),
                          context.label_width, context.label_height};
      const std::string text = without_controls(line);
      DrawLineWindow drawn = [&](int left, int window) {
        return draw_printer_font_line(text, font.cell, static_cast<int>(font.multiplier), context.text, left, window);
      };
      if (bold) drawn = emboldened(std::move(drawn));
      append_line_bitmap(out, drawn, place, context.missing());
      offset += font.line_step;
      continue;
    }
    add_text_run(out, x, y + offset, font, rotation, line);
    if (bold) {
      // Bold is the line once more, one dot further along it.
      const std::uint32_t line_y = y + offset;
      switch (rotation) {
        case 90: add_text_run(out, x, line_y + 1, font, rotation, line); break;
        case 180: add_text_run(out, x > 0 ? x - 1 : x + 1, line_y, font, rotation, line); break;
        case 270: add_text_run(out, x, line_y > 0 ? line_y - 1 : line_y + 1, font, rotation, line); break;
        default: add_text_run(out, x + 1, line_y, font, rotation, line); break;
      }
    }
    offset += font.line_step;
  }
}

MatrixKind kind_of(label::Symbology s) {
  switch (s) {
    case label::Symbology::pdf417: return MatrixKind::pdf417;
    case label::Symbology::aztec: return MatrixKind::aztec;
    case label::Symbology::maxicode: return MatrixKind::maxicode;
    default: return MatrixKind::datamatrix;
  }
}

void lay_out_matrix(Marks& out, const Context& context, const label::BarcodeElement& e, label::Symbology symbology) {
  MatrixMark mark;
  mark.kind = kind_of(symbology);
  mark.x = context.at(e.x);
  mark.y = context.at(e.y);
  mark.rotation = e.rotation.value_or(0);
  mark.gs1 = symbology == label::Symbology::gs1_datamatrix;
  mark.content = e.content;
  mark.frame_height = static_cast<int>(std::min<std::uint32_t>(context.at(e.height), 1u << 20));
  mark.frame_width =
      e.width ? static_cast<int>(std::min<std::uint32_t>(context.at(*e.width), 1u << 20)) : mark.frame_height;

  const bool native = context.can.symbologies.has(symbology);
  if (mark.kind == MatrixKind::maxicode) {
    // A printer's MAXICODE may have no rotation: a turned one (and every one a
    // language has no command for) is sent as dots.
    if (!native || (mark.rotation != 0 && !context.can.turned_maxicode)) {
      auto drawn = draw_maxicode(e.content, context.per_mm);
      if (drawn) {
        append_turned_block(out, context.placement(mark.x, mark.y, mark.rotation),
                            {0, 0, drawn->width, drawn->height, drawn->dots.data()});
        return;
      }
    }
    mark.fitted = true;
    out.push_back(std::move(mark));
    return;
  }

  auto symbol = fit_matrix(mark.kind, e.content, mark.gs1, mark.frame_width, mark.frame_height);
  if (symbol && !native) {
    const DotGrid grid = draw_matrix(*symbol);
    append_turned_block(out, context.placement(mark.x, mark.y, mark.rotation),
                        {0, 0, grid.width, grid.height, grid.dots.data()});
    return;
  }
  if (!symbol) {
    // Nothing to measure: a printer that encodes it itself gets the frame and
    // the content as typed, to judge; one drawn as dots gets nothing.
    if (native) out.push_back(std::move(mark));
    return;
  }
  mark.fitted = true;
  mark.params = symbol->params;
  mark.columns = symbol->columns;
  mark.rows = symbol->rows;
  out.push_back(std::move(mark));
}

void lay_out(Marks& out, const Context& context, const label::BarcodeElement& e) {
  const label::Symbology symbology = label::symbology_of(e.barcode_type);
  if (label::is_two_dimensional(symbology)) {
    lay_out_matrix(out, context, e, symbology);
    return;
  }
  const BarcodeLayout layout = barcode_layout(e, context.per_mm);
  BarcodeMark mark{context.at(e.x), context.at(e.y), layout.symbology, layout.height, layout.readable,
                   e.rotation.value_or(0), layout.narrow, layout.wide, barcode_content(symbology, e.content), 0};
  const std::string printed = without_controls(mark.content);
  auto measure = layout::measure_barcode(mark.symbology, printed);
  if (measure) {
    const auto units = measure->narrow_and_wide
                           ? static_cast<std::uint32_t>(measure->narrow_elements) * mark.narrow +
                                 static_cast<std::uint32_t>(measure->wide_elements) * mark.wide
                           : static_cast<std::uint32_t>(measure->modules) * mark.narrow;
    mark.width = units;
  }
  const bool native = context.can.symbologies.has(mark.symbology);
  if (native && context.can.readable_lines) {
    out.push_back(std::move(mark));
    return;
  }
  // The human-readable line in the studio's dot font, under bars the printer
  // draws; a symbology without a command of its own is drawn whole.
  const bool whole = !native;
  const int bars = static_cast<int>(std::min<std::uint32_t>(mark.height, 1u << 16));
  const layout::Window part{0, 1 << 20, whole ? 0 : bars, bars + layout::human_readable_height};
  if (whole || mark.readable > 0) {
    auto drawn = layout::draw_barcode({mark.symbology, printed, bars, static_cast<int>(mark.readable),
                                       static_cast<int>(mark.narrow), static_cast<int>(mark.wide)},
                                      part);
    if (drawn) {
      append_turned_block(out, context.placement(mark.x, mark.y, mark.rotation),
                          {drawn->left, drawn->top, drawn->image.width, drawn->image.height, drawn->image.dots.data()});
    }
  }
  if (whole) return;
  mark.readable = 0;
  out.push_back(std::move(mark));
}

void lay_out(Marks& out, const Context& context, const label::QrCodeElement& e) {
  // A language whose automatic input chooses segments of its own is sent one
  // byte segment, which every printer encodes alike.
  const layout::QrInput input = context.can.qr_input;
  const QrLayout layout = qr_layout(e, context.per_mm, input);
  QrMark mark{context.at(e.x), context.at(e.y), layout.level[0], layout.fit.cell,
              e.rotation.value_or(0), without_controls(e.content), input == layout::QrInput::bytes};
  if (mark.rotation != 0 && !context.can.turned_qr) {
    auto drawn = layout::draw_qr_code(mark.content, mark.level, static_cast<int>(mark.cell), input);
    if (drawn) add_dots(out, context, *drawn, mark.x, mark.y, mark.rotation);
    return;
  }
  out.push_back(std::move(mark));
}

void lay_out(Marks& out, const Context& context, const label::LineElement& e) {
  // A line turned by 90 runs down from (x, y); every other rotation prints flat.
  const bool vertical = e.rotation.value_or(0) == 90;
  const std::uint32_t length = context.at(e.width), thickness = stroke(e.thickness, context.per_mm);
  out.push_back(BarMark{context.at(e.x), context.at(e.y), vertical ? thickness : length, vertical ? length : thickness});
}

// The corner radius in dots, at most half the shorter side (printers draw no more).
std::uint32_t corner_radius(const label::BoxElement& e, std::uint32_t w, std::uint32_t h, std::uint32_t per_mm) {
  if (!e.radius || !(*e.radius > 0)) return 0;
  return std::min(dots(*e.radius, per_mm), std::min(w, h) / 2);
}

void lay_out(Marks& out, const Context& context, const label::BoxElement& e) {
  const std::uint32_t x = context.at(e.x);
  const std::uint32_t y = context.at(e.y);
  const std::uint32_t w = context.at(e.width);
  const std::uint32_t h = context.at(e.height);
  const bool filled = e.fill.value_or(false);
  const std::uint32_t radius = corner_radius(e, w, h, context.per_mm);
  if (filled && radius == 0) {
    out.push_back(BarMark{x, y, w, h});
    return;
  }
  // A border as thick as half the shorter side leaves no hole: a solid rounded box.
  const std::uint32_t thickness = filled ? (std::min(w, h) + 1) / 2 : stroke(e.thickness, context.per_mm);
  if (radius > 0 && !context.can.rounded_boxes) {
    // A language that rounds corners by a degree of its own is sent the studio's corners as dots.
    const int bw = static_cast<int>(std::min<std::uint32_t>(w, max_label_width));
    const int bh = static_cast<int>(std::min<std::uint32_t>(h, max_label_height));
    raster::Bitmap box(bw, bh);
    raster::draw_rounded_box(box, 0, 0, w, h, thickness, radius);
    add_dots(out, context, box, x, y, 0);
    return;
  }
  out.push_back(BoxMark{x, y, w, h, thickness, radius});
}

void lay_out(Marks& out, const Context& context, const label::ImageElement& e) {
  const BlockPlacement place = context.placement(context.at(e.x), context.at(e.y), e.rotation.value_or(0));
  auto drawn = append_image(out, e, context.at(e.width), context.at(e.height), place, context.svg);
  if (!drawn && context.notes) context.notes->left_out.push_back({e.id, drawn.error()});
}

void lay_out_reverse(Marks& out, const Context& context, const label::TextElement& e) {
  if (!e.reverse.value_or(false)) return;
  const DotArea area = reversed_area(e, context.per_mm);
  if (area.width == 0 || area.height == 0) return;
  out.push_back(ReverseMark{area.x, area.y, area.width, area.height});
}

Media media_of(const std::optional<label::PrintOptions>& options) {
  const std::string* paper = options && options->paper_type ? &*options->paper_type : nullptr;
  if (paper && (*paper == "continuous" || *paper == "cont")) return Media::continuous;
  if (paper && (*paper == "black" || *paper == "bline")) return Media::black_mark;
  return Media::gap;
}

}  // namespace

LabelMarks lay_out_label(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options,
                         const LayoutTarget& printer, TextDrawer& text, CompileNotes* notes,
                         platform::SvgRasteriser* svg) {
  LabelMarks out;
  out.width_mm = document.size.width;
  out.height_mm = document.size.height;
  out.dots_per_mm = printer.dots_per_mm;
  out.width = label_dots(document.size.width, printer.dots_per_mm, max_label_width);
  out.height = label_dots(document.size.height, printer.dots_per_mm, max_label_height);
  out.media = media_of(options);
  if (options && options->speed) out.speed = std::clamp<std::uint32_t>(*options->speed, 1, 6);
  if (options && options->density) out.density = std::clamp<std::uint32_t>(*options->density, 1, 15);
  out.copies = std::clamp<std::uint32_t>(options ? options->copies.value_or(0) : 0, 1, max_copies);
  out.cut = options && options->auto_cut.value_or(false);

  const Context context{text, notes, svg, out.width, out.height, printer.dots_per_mm, printer.language};
  out.marks.reserve(document.elements.size() + 4);
  for (const auto& element : document.elements) {
    std::visit([&](const auto& e) { lay_out(out.marks, context, e); }, element);
    if (const auto* text_element = std::get_if<label::TextElement>(&element)) lay_out_reverse(out.marks, context, *text_element);
  }
  return out;
}

}  // namespace tarvik::layout
