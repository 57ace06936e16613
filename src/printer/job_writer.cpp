#include "printer/job_writer.h"

#include <fmt/format.h>

#include "printer/tspl/test_label.h"

namespace tarvik::printer {

Status can_write_for(const label::PrinterModel& printer) {
  if (printer == label::default_printer) return ok();
  return fail(fmt::format("{} printers cannot be printed to yet: this version writes TSPL at 203 dpi only.",
                          label::printer_model_text(printer)));
}

Result<std::string> write_label_job(const label::PrinterModel& printer, const tspl::LabelDocument& document,
                                    const std::optional<tspl::PrintOptions>& options, tspl::TextDrawer& text,
                                    tspl::CompileNotes* notes, platform::SvgRasteriser* svg) {
  if (auto writable = can_write_for(printer); !writable) return std::move(writable).take_error();
  return tspl::compile_tspl_job(document, options, text, notes, svg);
}

Result<std::string> write_test_label(const label::PrinterModel& printer, const PrintTarget& target) {
  if (auto writable = can_write_for(printer); !writable) return std::move(writable).take_error();
  return tspl::test_label_job(target);
}

Result<std::string> write_feed(const label::PrinterModel& printer) {
  if (auto writable = can_write_for(printer); !writable) return std::move(writable).take_error();
  return std::string(tspl::feed_job);
}

}  // namespace tarvik::printer
