#include "support/tspl_job.h"

#include <stdexcept>

#include "label/printer_model.h"
#include "printer/job_writer.h"

namespace tarvik::testing {

std::string tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options,
                     layout::TextDrawer& text, layout::CompileNotes* notes, platform::SvgRasteriser* svg) {
  auto job = printer::write_label_job(label::default_printer, document, options, text, notes, svg);
  // The 203 dpi printer is always one a writer serves: a failure is a fault of the writer.
  if (!job) throw std::logic_error(job.error());
  return std::move(job).value();
}

std::string tspl_job(const label::LabelDocument& document, const std::optional<label::PrintOptions>& options) {
  return tspl_job(document, options, layout::bundled_text_drawer());
}

}  // namespace tarvik::testing
