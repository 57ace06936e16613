#include "printer/element_dots.h"

#include <algorithm>
#include <cmath>

#include "layout/label_layout.h"
#include "layout/printer_fonts.h"
#include "printer/job_writer.h"

namespace tarvik::printer {

namespace {

// Labels are written up to 4096 dots wide; the element stands in the middle.
constexpr int max_reach = layout::max_label_width;
// Room for what a frame does not hold (a barcode's line of text, its bars when it has no
// width), in millimetres.
constexpr int frame_margin_mm = 8;
// Typeface text may reach further than its frame: ink nearer the stage's edge than this
// many millimetres may have more beyond.
constexpr int typeface_slack_mm = 10;

int dots_at(double mm, std::uint32_t dots_per_mm) {
  return static_cast<int>(std::min<std::uint32_t>(layout::dots(mm, dots_per_mm), max_reach));
}

// The furthest one character of a printer-font text steps, in dots: its cell's longer side
// at its multiplier, a dot more for bold (a line beyond ASCII draws glyphs in the same cell).
// The printer's fonts are dot fonts: the same dots at every resolution.
int printer_font_step(const label::TextElement& e) {
  const layout::PrinterFont font = layout::printer_font(e.font_size);
  return std::max(font.cell_width(), font.cell_height()) + 1;
}

bool in_typeface(const label::TextElement& e) { return e.font_family && *e.font_family != "printer"; }

// How far a text's lines may reach: every byte taken as the widest character.
int text_reach(const label::TextElement& e, int step) {
  std::size_t longest = 0, lines = 1, run = 0;
  for (char c : e.content) {
    if (c == '\n') {
      ++lines;
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  const std::size_t reach = std::max(longest, lines) * static_cast<std::size_t>(step);
  return static_cast<int>(std::min<std::size_t>(reach, max_reach));
}

double frame_mm(const label::LabelElement& element) {
  return std::visit(
      [](const auto& e) -> double {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, label::QrCodeElement>) {
          return e.size;
        } else if constexpr (std::is_same_v<E, label::BarcodeElement>) {
          return std::max(e.width.value_or(0.0), e.height);
        } else if constexpr (std::is_same_v<E, label::TextElement>) {
          return std::max(e.width.value_or(0.0), e.height.value_or(0.0));
        } else if constexpr (std::is_same_v<E, label::LineElement>) {
          return e.width;
        } else {
          return std::max(e.width, e.height);
        }
      },
      element);
}

label::ElementBase& base_of(label::LabelElement& element) {
  return std::visit([](auto& e) -> label::ElementBase& { return e; }, element);
}

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive; empty when left >= right
};

Box ink_box(const raster::Bitmap& image) {
  Box box{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.dots.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    int first = 0;
    while (first < image.width && !row[first]) ++first;
    if (first == image.width) continue;
    int last = image.width;
    while (!row[last - 1]) --last;
    box.left = std::min(box.left, first);
    box.right = std::max(box.right, last);
    box.top = std::min(box.top, y);
    box.bottom = y + 1;
  }
  return box;
}

raster::Bitmap crop(const raster::Bitmap& image, const Box& box) {
  raster::Bitmap out(box.right - box.left, box.bottom - box.top);
  for (int y = 0; y < out.height; ++y) {
    const auto from = image.dots.begin() + static_cast<std::ptrdiff_t>(y + box.top) * image.width + box.left;
    std::copy(from, from + out.width, out.dots.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return out;
}

}  // namespace

int element_reach(const label::LabelSize& size, const label::PrinterModel& printer) {
  return std::max(dots_at(size.width, printer.dots_per_mm), dots_at(size.height, printer.dots_per_mm));
}

// Whether the element, turned, runs left of its point (and so the stage gives
// its room on that side); it runs right otherwise.
bool runs_left(const label::LabelElement& element) {
  const std::uint32_t rotation = std::visit([](const auto& e) { return e.rotation.value_or(0); }, element);
  return rotation == 90 || rotation == 180;
}

Result<ElementDots> element_dots(const label::LabelElement& element, int reach, const label::PrinterModel& printer,
                                 layout::TextDrawer& text, platform::SvgRasteriser* svg) {
  if (auto writable = can_write_for(printer); !writable) return std::move(writable).take_error();
  const int per_mm = static_cast<int>(printer.dots_per_mm);
  // Whole millimetres, like every stage below.
  const int limit = std::clamp(reach, per_mm, max_reach) / per_mm * per_mm;
  const double frame = frame_mm(element);
  int r = std::isfinite(frame) && frame > 0 ? dots_at(frame, printer.dots_per_mm) : 0;
  // Ink this near the stage's edge may go on beyond it. A symbol cut by the edge may end on
  // a space as wide as a few modules.
  const bool symbol = std::holds_alternative<label::BarcodeElement>(element) ||
                      std::holds_alternative<label::QrCodeElement>(element);
  int slack = symbol ? frame_margin_mm * per_mm : 1;
  if (const auto* text_element = std::get_if<label::TextElement>(&element)) {
    const bool typeface = in_typeface(*text_element);
    const int step = typeface ? typeface_slack_mm * per_mm : printer_font_step(*text_element);
    r = std::max(r, text_reach(*text_element, step));
    slack = typeface ? typeface_slack_mm * per_mm : 1;
  }
  r += frame_margin_mm * per_mm;
  r = std::clamp(r, per_mm, limit);
  // Across, the stage is no wider than the widest label: the element's point
  // stands `near` from the side it does not run to, `r` from the other.
  const bool leftward = runs_left(element);
  int near = std::min(r, frame_margin_mm * per_mm);
  for (;;) {
    // A whole number of millimetres keeps the element's dots where its own position puts them.
    r = std::min(limit, (r + per_mm - 1) / per_mm * per_mm);
    near = std::min({near, r, layout::max_label_width - r}) / per_mm * per_mm;
    const int width = near + r;
    const int left_room = leftward ? r : near;
    const int up_room = std::min(r, layout::max_label_height / 2) / per_mm * per_mm;
    label::LabelDocument alone;
    alone.size.width = static_cast<double>(width) / per_mm;
    alone.size.height = 2.0 * up_room / per_mm;
    label::LabelElement moved = element;
    base_of(moved).x = static_cast<double>(left_room) / per_mm;
    base_of(moved).y = static_cast<double>(up_room) / per_mm;
    alone.elements.push_back(std::move(moved));

    layout::CompileNotes notes;
    auto job = write_label_job(printer, alone, std::nullopt, text, &notes, svg);
    if (!job) return std::move(job).take_error();
    const auto drawn = draw_job(printer, *job);
    ElementDots out;
    out.missing_characters = std::move(notes.missing_characters);
    if (!notes.left_out.empty()) out.left_out = notes.left_out.front().message;
    if (drawn.labels.empty()) return out;
    const auto& image = drawn.labels.front().image;
    const Box box = ink_box(image);
    if (box.left >= box.right) return out;
    const bool far_side = leftward ? box.left < slack : box.right > image.width - slack;
    const bool near_side = leftward ? box.right > image.width - slack : box.left < slack;
    const bool touches = far_side || near_side || box.top < slack || box.bottom > image.height - slack;
    if (touches && (r < limit || (near_side && near < r && near + r < layout::max_label_width))) {
      if (near_side) near *= 2;
      if (far_side || box.top < slack || box.bottom > image.height - slack || near >= r) r = std::min(limit, r * 2);
      continue;
    }
    out.ink = crop(image, box);
    out.left = box.left - left_room;
    out.top = box.top - up_room;
    return out;
  }
}

}  // namespace tarvik::printer
