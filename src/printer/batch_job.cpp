/*
 * Turns a table of rows into printer bytes in two passes. CheckedRun::check binds the placeholders
 * of its own copy of the document to table columns, the serial number or plain text, collects the
 * problems it finds, and compiles each row once to learn the totals. compile and print_batch then
 * compile the rows again, one at a time, through append_row. Since append_row writes into that one
 * document copy, a CheckedRun must not be used from two threads at once.
 */
#include "printer/batch_job.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "label/content_checks.h"
#include "data/quantity.h"
#include "printer/delivery.h"
#include "printer/device/device.h"
#include "printer/progress/tracked_delivery.h"
#include "printer/job_writer.h"

namespace tarvik::printer {

namespace {

// Rows named one by one in an error; the rest are counted.
constexpr std::size_t max_rows_named = 5;

std::string placeholder(std::string_view name) { return "{{" + std::string(name) + "}}"; }

}  // namespace

Result<CheckedRun> CheckedRun::check(const BatchJob& job, layout::TextDrawer& text, platform::SvgRasteriser* svg) {
  const data::DataTable& data = job.data;
  // Also keeps `row_count() - 1` in the serial check below from wrapping round.
  if (data.row_count() == 0) return fail("There are no rows to print.");

  CheckedRun run(job, text, svg);
  std::vector<std::string> problems;

  std::vector<std::string> unknown;
  std::vector<std::string> missing;
  // Once for the whole run: a run across midnight keeps the date it started with.
  const data::LocalTime now = job.clock ? job.clock() : data::local_now();
  for (std::size_t i = 0; i < run.document_.elements.size(); ++i) {
    std::string* content = label::content_of(run.document_.elements[i]);
    if (!content) continue;
    data::ContentTemplate parsed = data::parse_placeholders(*content);
    // A content without placeholders gets no entry in contents_, so append_row leaves it as the
    // job's document has it.
    if (!parsed.changed) continue;
    BoundContent bound{i, {}};
    for (auto& segment : parsed.segments) {
      BoundSegment b{segment.kind, std::move(segment.text), 0};
      if (b.kind == data::Segment::Kind::serial) run.uses_serial_ = true;
      // A column of the same name wins, so data that has a "date" column prints as before.
      if (b.kind == data::Segment::Kind::date) {
        if (data.column(b.text)) {
          b.kind = data::Segment::Kind::column;
        } else {
          b = {data::Segment::Kind::text, data::date_field_text(*data::parse_date_field(b.text), now), 0};
        }
      }
      if (b.kind == data::Segment::Kind::prompt) {
        const std::string* value = data::prompt_value(job.values, b.text);
        if (!value) {
          if (std::find(missing.begin(), missing.end(), b.text) == missing.end()) missing.push_back(b.text);
          continue;
        }
        // From here on the value is fixed text: with "A7" given for "{{?Batch}}", every row prints
        // "A7".
        b = {data::Segment::Kind::text, *value, 0};
      }
      if (b.kind == data::Segment::Kind::column) {
        auto column = data.column(b.text);
        if (!column) {
          std::string name = placeholder(b.text);
          if (std::find(unknown.begin(), unknown.end(), name) == unknown.end()) unknown.push_back(name);
          continue;
        }
        b.column = *column;
      }
      bound.segments.push_back(std::move(b));
    }
    run.contents_.push_back(std::move(bound));
  }
  if (!unknown.empty()) problems.push_back(fmt::format("No column provides {}.", fmt::join(unknown, ", ")));
  if (!missing.empty()) problems.push_back(data::missing_values_text(missing));

  std::optional<std::size_t> quantity_column;
  if (job.quantity_column) {
    quantity_column = data.column(*job.quantity_column);
    if (!quantity_column) {
      problems.push_back(fmt::format("No column \"{}\" holds the quantities.", data::trim_name(*job.quantity_column)));
    }
  }
  // Rows count from 0, so 10 rows need serial index 9. append_row dereferences serial_value
  // without a test and relies on this one.
  if (run.uses_serial_ && !serial_value(job.serial, data.row_count() - 1)) {
    problems.push_back("The serial numbers run out of range.");
  }

  // Contents without placeholders are the same on every row: checked once.
  auto fixed = label::check_barcodes(run.document_, [&](std::size_t index) {
    return std::any_of(run.contents_.begin(), run.contents_.end(), [&](const BoundContent& c) { return c.element == index; });
  });
  if (!fixed) problems.push_back(fixed.error() + ".");

  std::size_t failing = 0;
  run.quantities_.assign(data.row_count(), 0);
  // A row reports only its first problem, looked for in this order: a cell without a value, a
  // barcode that cannot hold its content, an unreadable quantity.
  for (std::size_t r = 0; r < data.row_count(); ++r) {
    std::optional<std::string> problem;
    for (const auto& content : run.contents_) {
      for (const auto& segment : content.segments) {
        // A value that is present but empty passes here; only a cell with no value at all is a
        // problem.
        if (segment.kind == data::Segment::Kind::column && !data.cell(r, segment.column)) {
          problem = fmt::format("no value for {}", placeholder(segment.text));
          break;
        }
      }
      if (problem) break;
    }
    // An unknown column leaves its content without that segment, so a barcode filled from it could
    // fail for the wrong reason; a serial out of range has no value to format.
    if (!problem && unknown.empty() && (!run.uses_serial_ || serial_value(job.serial, r))) {
      const std::string serial =
          run.uses_serial_ ? data::format_serial(*serial_value(job.serial, r), job.serial.width) : std::string();
      for (const auto& content : run.contents_) {
        const auto* barcode = std::get_if<label::BarcodeElement>(&run.document_.elements[content.element]);
        if (!barcode) continue;
        label::BarcodeElement filled = *barcode;
        filled.content = run.filled(content, r, serial);
        if (auto error = label::content_error(filled)) {
          problem = *error;
          break;
        }
      }
    }
    if (!problem && quantity_column) {
      auto quantity = data::read_quantity(data.cell(r, *quantity_column).value_or(std::string_view()));
      if (quantity) {
        run.quantities_[r] = *quantity;
      } else {
        problem = quantity.error();
      }
    }
    if (!problem) continue;
    // With 8 failing rows the first 5 are named, and the line after the loop adds "3 more rows
    // cannot print."
    if (++failing <= max_rows_named) problems.push_back(fmt::format("Row {}: {}.", r + 1, *problem));
  }
  if (failing > max_rows_named) {
    std::size_t more = failing - max_rows_named;
    problems.push_back(fmt::format("{} more {} cannot print.", more, more == 1 ? "row" : "rows"));
  }
  if (!problems.empty()) return fail(fmt::format("Nothing was printed. {}", fmt::join(problems, " ")));

  // A trial compile of the whole run, costing as much as the real one: the total length has to be
  // known when the stream is opened. One scratch buffer is reused, so its size follows the longest
  // row, not the run.
  std::string scratch;
  for (std::size_t r = 0; r < data.row_count(); ++r) {
    scratch.clear();
    run.append_row(scratch, r);
    run.total_bytes_ += scratch.size();
    run.total_labels_ += run.labels_of(r);
  }
  return run;
}

// A row's quantity wins over the options' copies: quantity 3 with copies 2 gives 3, quantity 0
// with copies 2 gives 2, and the result is 1 when the copies are absent or 0 too.
std::size_t CheckedRun::labels_of(std::size_t row) const {
  if (quantities_[row] != 0) return quantities_[row];
  std::uint32_t copies = job_->options ? job_->options->copies.value_or(0) : 0;
  return copies == 0 ? 1 : copies;
}

// Appends without clearing, so the caller passes an empty string. The serial comes ready
// formatted, once per row, and all contents of the row share it.
void CheckedRun::fill(std::string& text, const BoundContent& content, std::size_t row, const std::string& serial) const {
  const data::DataTable& data = job_->data;
  for (const auto& segment : content.segments) {
    switch (segment.kind) {
      case data::Segment::Kind::text: text.append(segment.text); break;
      case data::Segment::Kind::column: text.append(data.cell(row, segment.column).value_or(std::string_view())); break;
      case data::Segment::Kind::serial: text.append(serial); break;
      case data::Segment::Kind::date:
      case data::Segment::Kind::prompt: break;  // made text when the run was checked
    }
  }
}

std::string CheckedRun::filled(const BoundContent& content, std::size_t row, const std::string& serial) const {
  std::string text;
  fill(text, content, row, serial);
  return text;
}

// Rewrites every bound content in document_ before compiling, so nothing of the previous row
// remains and rows may be compiled in any order. content_of can be dereferenced because check
// binds only elements for which it returned a string.
void CheckedRun::append_row(std::string& out, std::size_t row) {
  std::string serial;
  if (uses_serial_) serial = data::format_serial(*serial_value(job_->serial, row), job_->serial.width);
  for (const auto& content : contents_) {
    std::string& text = *label::content_of(document_.elements[content.element]);
    text.clear();
    fill(text, content, row, serial);
  }
  if (quantities_[row] == 0) {
    printer::append_label_job(out, job_->printer, document_, job_->options, *text_, nullptr, svg_);
    return;
  }
  label::PrintOptions options = job_->options.value_or(label::PrintOptions{});
  options.copies = quantities_[row];
  printer::append_label_job(out, job_->printer, document_, options, *text_, nullptr, svg_);
}

// A row is never split, so pieces run over: with 30000-byte rows and a piece_size of 65536, the
// first piece goes out after the third row with 90000 bytes.
Status CheckedRun::compile(const std::function<Status(std::span<const std::uint8_t>)>& sink, std::size_t piece_size) {
  std::string piece;
  piece.reserve(piece_size + 4096);
  auto send = [&]() -> Status {
    // The span points into piece, which is cleared next: a sink that needs the bytes later must
    // copy them.
    auto sent = sink({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
    piece.clear();
    return sent;
  };
  for (std::size_t r = 0; r < rows(); ++r) {
    append_row(piece, r);
    if (piece.size() < piece_size) continue;
    auto sent = send();
    if (!sent) return sent;
  }
  if (piece.empty()) return ok();
  return send();
}

Status print_batch(const BatchJob& job, const printer::PrintTarget& target, platform::Platform& platform,
                   printer::PrintProgress& progress) {
  auto run = CheckedRun::check(job, layout::shared_text_drawer(platform.fonts), &platform.svg);
  if (!run) return std::move(run).take_error();
  progress.start(run->total_labels(), run->total_bytes());
  // Tested before the device is opened, so a run cancelled this early opens no connection.
  if (progress.cancel_requested()) return fail(printer::cancelled_text(progress));
  auto device = printer::make_device(target);
  auto stream = printer::open_raw_stream(*device, run->total_bytes(), platform);
  if (!stream) return std::move(stream).take_error();
  // One write per row: a cancel or a stall is seen within one label, and the
  // count of labels sent is exact.
  std::string piece;
  for (std::size_t r = 0; r < run->rows(); ++r) {
    if (progress.cancel_requested()) return printer::end_cancelled(**stream, progress);
    piece.clear();
    run->append_row(piece, r);
    auto written = (*stream)->write({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
    if (!written) return fail(printer::failed_part_way(written.error(), progress, *device, platform));
    progress.sent(run->labels_of(r), piece.size());
  }
  return (*stream)->finish();
}

Status print_batch(const BatchJob& job, const printer::PrintTarget& target, platform::Platform& platform) {
  printer::PrintProgress progress;
  return print_batch(job, target, platform, progress);
}

}  // namespace tarvik::printer
