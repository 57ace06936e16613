#pragma once

// The job a 203 dpi TSPL printer gets for a label, written by the job writer
// as every print path writes it.

#include <optional>
#include <string>

#include "label/document.h"
#include "layout/layout_notes.h"
#include "layout/text/text_drawer.h"
#include "platform/platform.h"

namespace tarvik::testing {

// Text beyond the printer's fonts drawn by the bundled face unless `text` is given.
std::string tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options,
                     layout::TextDrawer& text, layout::CompileNotes* notes = nullptr,
                     platform::SvgRasteriser* svg = nullptr);
std::string tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options);

}  // namespace tarvik::testing
