#include "printer/virtual_printer.h"

#include <cctype>

#include <fmt/format.h>

#include "label/printer_model.h"
#include "printer/tspl/line_reader.h"

namespace tarvik::printer {

namespace {
constexpr char kEsc = 0x1B;
}

VirtualPrinter::VirtualPrinter(std::uint8_t status, LabelSink on_label, DiagnosticSink on_diagnostic,
                               std::uint32_t dots_per_mm)
    : status_(status),
      dots_per_mm_(dots_per_mm),
      on_label_(std::move(on_label)),
      on_diagnostic_(std::move(on_diagnostic)),
      renderer_(dots_per_mm) {}

// A line is held only up to the longest line a job of ours can hold; the rest
// of a longer one is counted, not kept, and the line is skipped.
void VirtualPrinter::keep(char c) {
  if (++line_length_ <= tspl::max_line_bytes) line_.push_back(c);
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
    // ~!T (the model name) is immediate too.
    if (tilde_ == 0 && escape_ == 0 && c == '~') {
      tilde_ = 1;
      continue;
    }
    if (tilde_ == 1) {
      tilde_ = c == '!' ? 2 : 0;
      if (tilde_ == 2) continue;
      keep('~');
    } else if (tilde_ == 2) {
      tilde_ = 0;
      if (c == 'T') {
        answer += std::string(model) + "\r\n";
        continue;
      }
      keep('~');
      keep('!');
    }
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
      answer += answer_;
      answer_.clear();
      continue;
    }
    keep(c);
    // The fifth comma of a BITMAP header: its data bytes follow, line ends and all.
    if (c == ',' && line_length_ == line_.size() && line_.size() < 96) {
      auto header = tspl::read_bitmap_header(line_);
      if (header && header->length == line_.size()) payload_left_ = header->payload;
    }
  }
  return answer;
}

// TSC's question for the resolution, answered as its printers do; it prints nothing.
bool VirtualPrinter::answer_line(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line != R"(OUT GETSETTING$("SYSTEM","INFORMATION","DPI"))") return false;
  answer_ += fmt::format("{}\r\n", label::dpi_of(dots_per_mm_));
  return true;
}

void VirtualPrinter::end_of_job() {
  if (line_length_ > 0) line_done();
  flush();
  escape_ = 0;
  tilde_ = 0;
  payload_left_ = 0;
  line_number_ = 0;
}

void VirtualPrinter::idle() { flush(); }

// A label is held back while the line after its PRINT may still be the CUT
// that belongs to it.
void VirtualPrinter::line_done() {
  std::size_t before = renderer_.pending_labels();
  if (line_length_ > tspl::max_line_bytes) {
    renderer_.skip_long_line(++line_number_, line_length_);
  } else if (answer_line(line_)) {
    ++line_number_;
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

namespace tarvik::printer {

ZplVirtualPrinter::ZplVirtualPrinter(std::uint32_t dots_per_mm, std::uint8_t status, FormatSink on_format)
    : dots_per_mm_(dots_per_mm), status_(status), on_format_(std::move(on_format)) {}

std::string ZplVirtualPrinter::receive(std::string_view bytes) {
  std::string answer;
  for (char c : bytes) {
    ++received_;
    // A format is kept whole (its field data and graphics included) and read at its ^XZ.
    if (in_format_ && format_.size() < tspl::max_line_bytes) format_.push_back(c);
    if (c == '^' || c == '~') {
      command_.assign(1, c);
      continue;
    }
    if (command_.empty()) continue;
    command_.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (command_.size() < 3) continue;
    if (command_ == "~HI") {
      answer += fmt::format("\x02{},{},{},8192KB,\x03\r\n", model, firmware, dots_per_mm_);
      if (in_format_) format_.resize(format_.size() - 3);
    } else if (command_ == "~HS") {
      // Communication settings, paper out, paused, label length, formats waiting, ...
      answer += fmt::format("\x02" "030,{},{},1218,000,0,0,0,000,0,0,0\x03\r\n", (status_ & 0x04) ? 1 : 0,
                            (status_ & 0x10) ? 1 : 0);
      // Function settings, unused, head up, ribbon out, thermal transfer, print mode, ...
      answer += fmt::format("\x02" "001,0,{},{},1,2,6,0,00000000,1,000\x03\r\n", (status_ & 0x01) ? 1 : 0,
                            (status_ & 0x08) ? 1 : 0);
      answer += "\x02" "1234,0\x03\r\n";
      if (in_format_) format_.resize(format_.size() - 3);
    } else if (command_ == "^XA" && !in_format_) {
      in_format_ = true;
      format_ = "^XA";
      format_at_ = received_ - 3;
    } else if (command_ == "^XZ" && in_format_) {
      in_format_ = false;
      auto drawn = zpl::render_zpl_job(format_);
      if (!drawn.labels.empty()) {
        last_width_ = drawn.labels.back().image.width;
        last_height_ = drawn.labels.back().image.height;
      }
      on_format_(drawn, format_at_);
      format_.clear();
    } else if (command_ == "~PH" && !in_format_) {
      // A blank label slewed forward, of the last format's size (4 x 6 inches before any).
      zpl::ZplResult fed;
      zpl::ZplLabel blank;
      blank.fed = true;
      const auto per_inch = static_cast<std::int64_t>(dots_per_mm_) * 254 / 10;
      blank.image = raster::Bitmap(static_cast<int>(last_width_ ? last_width_ : 4 * per_inch),
                                         static_cast<int>(last_height_ ? last_height_ : 6 * per_inch));
      fed.labels.push_back(std::move(blank));
      on_format_(fed, received_ - 3);
    }
    command_.clear();
  }
  return answer;
}

void ZplVirtualPrinter::end_of_job() {
  if (in_format_) on_format_(zpl::render_zpl_job(format_), format_at_);
  command_.clear();
  in_format_ = false;
  format_.clear();
  received_ = 0;
}

}  // namespace tarvik::printer
