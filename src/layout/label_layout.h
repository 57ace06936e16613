#pragma once

// The label as the designer made it, laid out for one printer: every element
// becomes marks in that printer's dots. What a printer language cannot draw
// the way the studio shows it is drawn here as dots, so every writer only
// spells marks.

#include <optional>

#include "layout/language_capabilities.h"
#include "layout/layout_notes.h"
#include "layout/marks.h"
#include "platform/platform.h"
#include "label/document.h"
#include "layout/text/text_drawer.h"

namespace tarvik::layout {

// The TSPL manual's largest number of copies in PRINT.
inline constexpr std::uint32_t max_copies = 999'999'999;

// The largest label laid out (and drawn by the raster), in dots at any resolution.
inline constexpr int max_label_width = 4096;
inline constexpr int max_label_height = 16384;

// Millimetres to dots, halves away from zero, saturating into 0..4294967295 (NaN gives 0).
std::uint32_t dots(double mm, std::uint32_t dots_per_mm);

// The printer a label is laid out for: its dots, and what its language draws.
struct LayoutTarget {
  std::uint32_t dots_per_mm = 8;
  LanguageCapabilities language;
};

// Cannot fail. What could not be drawn as asked is noted in `notes` (each
// character and family once, in order); a picture that cannot be read is left
// off and noted.
LabelMarks lay_out_label(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options,
                         const LayoutTarget& printer, layout::TextDrawer& text, CompileNotes* notes = nullptr,
                         platform::SvgRasteriser* svg = nullptr);

}  // namespace tarvik::layout
