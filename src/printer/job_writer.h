#pragma once

// The one place where the printer's language and resolution pick the writer
// of a job's bytes. A printer no writer serves yet is refused here, with one
// text, before anything is sent.

#include <optional>
#include <string>

#include "label/printer_model.h"
#include "platform/platform.h"
#include "printer/target.h"
#include "printer/tspl/compiler.h"
#include "printer/tspl/document.h"
#include "util/result.h"

namespace tarvik::printer {

// Fails with "ZPL · 300 dpi printers cannot be printed to yet: ..." for a
// printer this build has no writer for.
Status can_write_for(const label::PrinterModel& printer);

Result<std::string> write_label_job(const label::PrinterModel& printer, const tspl::LabelDocument& document,
                                    const std::optional<tspl::PrintOptions>& options, tspl::TextDrawer& text,
                                    tspl::CompileNotes* notes = nullptr, platform::SvgRasteriser* svg = nullptr);

Result<std::string> write_test_label(const label::PrinterModel& printer, const PrintTarget& target);

// One blank label fed, so the printer can measure the gap.
Result<std::string> write_feed(const label::PrinterModel& printer);

}  // namespace tarvik::printer
