#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout/label_layout.h"
#include "label/document.h"
#include "layout/text/text_drawer.h"

namespace tarvik::tspl {

// The TSPL manual's largest number of copies in PRINT.
inline constexpr std::uint32_t max_copies = layout::max_copies;
// The largest label the compiler draws text bitmaps for (and the renderer draws).
inline constexpr int max_label_width = layout::max_label_width;
inline constexpr int max_label_height = layout::max_label_height;

// Millimetres to dots at 8 dots/mm, halves away from zero, saturating into
// 0..4294967295 (NaN gives 0).
std::uint32_t dots(double mm);

using layout::CompileNotes;
using layout::LeftOutElement;

// The whole TSPL job for one label at 8 dots per mm: stock setup, drawing
// lines, PRINT and the optional CUT, each line ended by CR LF. Cannot fail. A text line with any
// character outside printable ASCII, and every text in a typeface, is drawn by
// `text` and sent as BITMAP lines; pictures are sent as BITMAPs too, SVG ones
// drawn by `svg`. What could not be drawn as asked is noted in `notes` (each
// character and family once, in order); a picture that cannot be read is left
// off and noted.
std::string compile_tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options,
                             layout::TextDrawer& text, CompileNotes* notes = nullptr, platform::SvgRasteriser* svg = nullptr);

// The same job appended to `out`, for runs that compile label after label into
// one reused buffer.
void append_tspl_job(std::string& out, const label::LabelDocument& document, const std::optional<label::PrintOptions>& options,
                     layout::TextDrawer& text, CompileNotes* notes = nullptr, platform::SvgRasteriser* svg = nullptr);

// With the bundled font alone (no system fonts), for tools and tests.
std::string compile_tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options);

}  // namespace tarvik::tspl
