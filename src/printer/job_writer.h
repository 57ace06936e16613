#pragma once

// The one place where the printer's language and resolution pick the writer
// of a job's bytes, and the reader that draws them back.

#include <optional>
#include <string>
#include <vector>

#include "label/printer_model.h"
#include "layout/label_layout.h"
#include "platform/platform.h"
#include "printer/target.h"
#include "label/document.h"
#include "raster/bitmap.h"
#include "util/result.h"

namespace tarvik::printer {

// What the printer's language draws itself, as its writer gives it.
const layout::LanguageCapabilities& capabilities_of(const label::PrinterModel& printer);

// Fails with the argument reader's text for a printer no writer serves.
Status can_write_for(const label::PrinterModel& printer);

Result<std::string> write_label_job(const label::PrinterModel& printer, const label::LabelDocument& document,
                                    const std::optional<label::PrintOptions>& options, layout::TextDrawer& text,
                                    layout::CompileNotes* notes = nullptr, platform::SvgRasteriser* svg = nullptr);

// The same job appended to `out`, for runs that compile label after label into one buffer.
void append_label_job(std::string& out, const label::PrinterModel& printer, const label::LabelDocument& document,
                      const std::optional<label::PrintOptions>& options, layout::TextDrawer& text,
                      layout::CompileNotes* notes = nullptr, platform::SvgRasteriser* svg = nullptr);

Result<std::string> write_test_label(const label::PrinterModel& printer, const PrintTarget& target,
                                     layout::TextDrawer& text);

// One blank label fed, so the printer can measure the gap.
Result<std::string> write_feed(const label::PrinterModel& printer);

// A job drawn back as the printer would print it.
struct DrawnLabel {
  raster::Bitmap image;
  std::uint32_t copies = 1;
};
struct DrawnJob {
  std::vector<DrawnLabel> labels;
  std::vector<std::string> diagnostics;  // "line N: ..." for TSPL, "byte N: ..." for ZPL
};
DrawnJob draw_job(const label::PrinterModel& printer, std::string_view job);

}  // namespace tarvik::printer
