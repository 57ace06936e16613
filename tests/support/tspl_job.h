#pragma once

// The job a 203 dpi TSPL printer gets for a label, written by the job writer
// as every print path writes it. Header only: every build of the tests has it.

#include <optional>
#include <stdexcept>
#include <string>

#include "label/document.h"
#include "label/printer_model.h"
#include "layout/layout_notes.h"
#include "layout/text/text_drawer.h"
#include "platform/platform.h"
#include "printer/job_writer.h"

namespace tarvik::testing {

inline std::string tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options,
                            layout::TextDrawer& text, layout::CompileNotes* notes = nullptr,
                            platform::SvgRasteriser* svg = nullptr) {
  auto job = printer::write_label_job(label::default_printer, document, options, text, notes, svg);
  // The 203 dpi printer is always one a writer serves: a failure is a fault of the writer.
  if (!job) throw std::logic_error(job.error());
  return std::move(job).value();
}

// Text beyond the printer's fonts drawn by the bundled face.
inline std::string tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options) {
  return tspl_job(document, options, layout::bundled_text_drawer());
}

}  // namespace tarvik::testing
