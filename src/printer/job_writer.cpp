/*
 * Builds a printer's job text in ZPL or TSPL and turns such a job back into images. A label
 * document is first laid out into marks at the printer's dots per mm and within its language's
 * capabilities, then those marks are written in that language. The functions that return a Result
 * check the resolution before they produce anything; append_label_job and draw_job don't. No state
 * is kept between calls.
 */
#include "printer/job_writer.h"

#include <fmt/format.h>

#include "printer/tspl/reader.h"
#include "printer/tspl/test_label.h"
#include "printer/tspl/writer.h"
#include "printer/zpl/reader.h"
#include "printer/zpl/writer.h"

namespace tarvik::printer {

namespace {

// Any language other than ZPL takes the TSPL branch throughout, so a new language needs its own
// case wherever this is called.
bool is_zpl(const label::PrinterModel& printer) { return printer.language == label::PrinterLanguage::zpl; }

// The fixed test label of TSPL at 8 dots per mm, as a label any printer lays out.
label::LabelDocument test_label_document(const label::PrinterModel& printer, const PrintTarget& target) {
  label::LabelDocument doc;
  doc.size.width = 58;
  doc.size.height = 40;
  auto text = [&](double x, double y, const char* size, std::string content) {
    label::TextElement e;
    e.x = x, e.y = y, e.font_size = size, e.content = std::move(content);
    doc.elements.push_back(std::move(e));
  };
  auto bar = [&](double y) {
    label::LineElement e;
    e.x = 4, e.y = y, e.width = 50, e.thickness = 1;
    doc.elements.push_back(e);
  };
  // The frame leaves an even margin of 2: 2 + 54 = 56 of the width 58, and 2 + 36 = 38 of the
  // height 40.
  label::BoxElement box;
  box.x = 2, box.y = 2, box.width = 54, box.height = 36, box.thickness = 1;
  doc.elements.push_back(box);
  text(4, 3.5, "3", "TARVIK PRINT DESKTOP");
  bar(7.25);
  text(4, 8.5, "2", "Target: " + tspl::target_label(target));
  text(4, 11.5, "2", "Status: CONNECTED / READY");
  label::BarcodeElement code;
  code.x = 4, code.y = 15.5, code.height = 6.25, code.barcode_type = "128", code.content = "TARVIK-OK";
  code.show_text = false;
  doc.elements.push_back(code);
  label::QrCodeElement qr;
  qr.x = 41.25, qr.y = 15, qr.size = 12, qr.content = tspl::maker_web_address;
  doc.elements.push_back(qr);
  bar(30);
  text(4, 31.5, "1", fmt::format("Hardware verified via {} driver", is_zpl(printer) ? "ZPL" : "TSPL"));
  return doc;
}

}  // namespace

const layout::LanguageCapabilities& capabilities_of(const label::PrinterModel& printer) {
  return is_zpl(printer) ? zpl::capabilities : tspl::capabilities;
}

// At 10 dots per mm, for example, this fails with the number in the text, before any layout is
// done.
Status can_write_for(const label::PrinterModel& printer) {
  if (label::is_printer_resolution(printer.dots_per_mm)) return ok();
  return fail(fmt::format("{} dots per mm is not a printer's resolution (8, 12 or 24)", printer.dots_per_mm));
}

// Cannot report a failure, so a caller that compiles a run checks can_write_for once beforehand.
void append_label_job(std::string& out, const label::PrinterModel& printer, const label::LabelDocument& document,
                      const std::optional<label::PrintOptions>& options, layout::TextDrawer& text,
                      layout::CompileNotes* notes, platform::SvgRasteriser* svg) {
  // The capabilities must belong to the language that writes the marks below, or the writer could
  // get marks its language cannot draw.
  const layout::LabelMarks marks =
      layout::lay_out_label(document, options, {printer.dots_per_mm, capabilities_of(printer)}, text, notes, svg);
  if (is_zpl(printer)) zpl::append_zpl_marks(out, marks);
  else tspl::append_tspl_marks(out, marks);
}

Result<std::string> write_label_job(const label::PrinterModel& printer, const label::LabelDocument& document,
                                    const std::optional<label::PrintOptions>& options, layout::TextDrawer& text,
                                    layout::CompileNotes* notes, platform::SvgRasteriser* svg) {
  if (auto writable = can_write_for(printer); !writable) return std::move(writable).take_error();
  std::string out;
  append_label_job(out, printer, document, options, text, notes, svg);
  return out;
}

Result<std::string> write_test_label(const label::PrinterModel& printer, const PrintTarget& target,
                                     layout::TextDrawer& text) {
  if (auto writable = can_write_for(printer); !writable) return std::move(writable).take_error();
  // The default printer gets the fixed TSPL job without any layout; every other model goes through
  // the document above.
  if (printer == label::default_printer) return tspl::test_label_job(target);
  label::PrintOptions options;
  options.density = 10;
  options.speed = 3;
  return write_label_job(printer, test_label_document(printer, target), options, text);
}

// The job is a constant for each language, yet an unsupported resolution still fails here as it
// does for labels.
Result<std::string> write_feed(const label::PrinterModel& printer) {
  if (auto writable = can_write_for(printer); !writable) return std::move(writable).take_error();
  return std::string(is_zpl(printer) ? zpl::zpl_feed_job : tspl::feed_job);
}

DrawnJob draw_job(const label::PrinterModel& printer, std::string_view job) {
  DrawnJob out;
  if (is_zpl(printer)) {
    auto rendered = zpl::render_zpl_job(job);
    for (auto& label : rendered.labels) {
      // Fed labels give no image, though diagnostics are kept for the whole job. Three copies of
      // one label make one entry with copies = 3.
      if (!label.fed) out.labels.push_back({std::move(label.image), label.copies});
    }
    for (const auto& d : rendered.diagnostics) out.diagnostics.push_back(fmt::format("byte {}: {}", d.position, d.message));
    return out;
  }
  // Only the TSPL reader is given the resolution, so the model passed in must match the one the
  // job was written for.
  auto rendered = tspl::render_tspl_job(job, printer.dots_per_mm);
  for (auto& label : rendered.labels) {
    if (!label.fed) out.labels.push_back({std::move(label.image), label.copies});
  }
  for (const auto& d : rendered.diagnostics) out.diagnostics.push_back(fmt::format("line {}: {}", d.line, d.message));
  return out;
}

}  // namespace tarvik::printer
