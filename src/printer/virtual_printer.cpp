#include "printer/virtual_printer.h"

#include "printer/tspl/render/job_reader.h"

namespace tarvik::printer {

namespace {
constexpr char kEsc = 0x1B;
}

VirtualPrinter::VirtualPrinter(std::uint8_t status, LabelSink on_label, DiagnosticSink on_diagnostic)
    : status_(status), on_label_(std::move(on_label)), on_diagnostic_(std::move(on_diagnostic)) {}

// A line is held only up to the longest line a job of ours can hold; the rest
// of a longer one is counted, not kept, and the line is skipped.
void VirtualPrinter::keep(char c) {
  if (++line_length_ <= tspl::render::max_line_bytes) line_.push_back(c);
}

std::string VirtualPrinter::receive(std::string_view bytes) {
  std::string answer;
  for (char c : bytes) {
    if (payload_left_ > 0) {
      --payload_left_;
      keep(c);
      continue;
    }
    // Immediate commands (<ESC>! and one byte) are answered between any two
    // bytes of a job, as printers do; only the status query has an answer here.
    if (escape_ == 0 && c == kEsc) {
      escape_ = 1;
      continue;
    }
    if (escape_ == 1) {
      if (c == '!') {
        escape_ = 2;
        continue;
      }
      escape_ = 0;
      keep(kEsc);
    } else if (escape_ == 2) {
      escape_ = 0;
      if (c == '?') answer.push_back(static_cast<char>(status_));
      continue;
    }
    if (c == '\n') {
      line_done();
      continue;
    }
    keep(c);
    // The fifth comma of a BITMAP header: its data bytes follow, line ends and all.
    if (c == ',' && line_length_ == line_.size() && line_.size() < 96) {
      auto header = tspl::render::read_bitmap_header(line_);
      if (header && header->length == line_.size()) payload_left_ = header->payload;
    }
  }
  return answer;
}

void VirtualPrinter::end_of_job() {
  if (line_length_ > 0) line_done();
  flush();
  escape_ = 0;
  payload_left_ = 0;
  line_number_ = 0;
}

void VirtualPrinter::idle() { flush(); }

// A label is held back while the line after its PRINT may still be the CUT
// that belongs to it.
void VirtualPrinter::line_done() {
  std::size_t before = renderer_.pending_labels();
  if (line_length_ > tspl::render::max_line_bytes) {
    renderer_.skip_long_line(++line_number_, line_length_);
  } else {
    renderer_.feed_line(line_, ++line_number_);
  }
  line_.clear();
  line_length_ = 0;
  payload_left_ = 0;
  for (const auto& d : renderer_.take_diagnostics()) on_diagnostic_(d);
  if (renderer_.pending_labels() == before) flush();
}

void VirtualPrinter::flush() {
  for (const auto& label : renderer_.take_labels()) on_label_(label);
}

}  // namespace tarvik::printer
