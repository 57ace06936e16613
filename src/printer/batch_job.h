#pragma once

// A run of labels: one document printed once per row of data, its placeholders
// filled from the row and the serial number. Every row is checked before the
// first byte leaves, and the run is compiled row by row into a stream, so memory
// does not grow with the number of labels.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "label/printer_model.h"
#include "data/data_table.h"
#include "data/placeholders.h"
#include "data/prompts.h"
#include "data/serial_number.h"
#include "printer/progress/print_progress.h"
#include "printer/target.h"
#include "label/document.h"
#include "layout/text/text_drawer.h"
#include "util/result.h"

namespace tarvik::printer {

struct BatchJob {
  label::LabelDocument document;
  std::optional<label::PrintOptions> options;
  data::DataTable data;
  data::SerialNumbering serial;
  // Column whose value is the number of copies of each row.
  std::optional<std::string> quantity_column;
  // Values of the "{{?Name}}" fields.
  data::PromptValues values;
  // Read once when the run is checked; the local clock when empty.
  data::Clock clock;
  // The printer the run is written for.
  label::PrinterModel printer;
};

// A job whose every row was found printable. Refers to the job, which must
// outlive it.
class CheckedRun {
 public:
  // Fails with one text naming every placeholder no column provides and the
  // first rows that cannot print.
  // Text outside printable ASCII is drawn by `text`, which must outlive the run.
  static Result<CheckedRun> check(const BatchJob& job, layout::TextDrawer& text,
                                  platform::SvgRasteriser* svg = nullptr);

  std::size_t rows() const { return quantities_.size(); }
  // Length of the whole run, the sum of every row's job.
  std::size_t total_bytes() const { return total_bytes_; }
  // Labels row `row` prints (its copies), and of the whole run.
  std::size_t labels_of(std::size_t row) const;
  std::size_t total_labels() const { return total_labels_; }

  // Appends row `row`'s job: what print_document sends for the row's document.
  void append_row(std::string& out, std::size_t row);

  // Compiles the run in order, handing pieces of about `piece_size` bytes to
  // `sink`; stops at the first piece the sink refuses.
  Status compile(const std::function<Status(std::span<const std::uint8_t>)>& sink, std::size_t piece_size = 65536);

 private:
  struct BoundSegment {
    data::Segment::Kind kind;
    std::string text;
    std::size_t column = 0;
  };
  struct BoundContent {
    std::size_t element;
    std::vector<BoundSegment> segments;
  };

  // A content with the row's values and serial number written in.
  void fill(std::string& text, const BoundContent& content, std::size_t row, const std::string& serial) const;
  std::string filled(const BoundContent& content, std::size_t row, const std::string& serial) const;

  CheckedRun(const BatchJob& job, layout::TextDrawer& text, platform::SvgRasteriser* svg)
      : job_(&job), text_(&text), svg_(svg), document_(job.document) {}

  const BatchJob* job_;
  layout::TextDrawer* text_;
  platform::SvgRasteriser* svg_;
  label::LabelDocument document_;  // the working copy each row's contents are written into
  std::vector<BoundContent> contents_;
  std::vector<std::uint32_t> quantities_;  // copies of each row; 0 leaves the options' copies
  bool uses_serial_ = false;
  std::size_t total_bytes_ = 0;
  std::size_t total_labels_ = 0;
};

// Checks the run, then sends it to the target as one job over one connection,
// row by row, telling `progress` after each row. A cancel stops the run after
// the row being sent: the printer gets whole labels only, as one job.
Status print_batch(const BatchJob& job, const printer::PrintTarget& target, platform::Platform& platform,
                   printer::PrintProgress& progress);
Status print_batch(const BatchJob& job, const printer::PrintTarget& target, platform::Platform& platform);

}  // namespace tarvik::printer
