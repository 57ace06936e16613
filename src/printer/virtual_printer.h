#pragma once

// A TSPL printer of our own: it renders what it receives instead of printing it,
// and answers the status query <ESC>!? with its status byte, ~!T with its model
// and TSC's GETSETTING$ question for its resolution. The bytes come from a
// loopback socket or a pseudo-terminal (platform/stream_server.h).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "printer/tspl/reader.h"
#include "printer/zpl/reader.h"

namespace tarvik::printer {

class VirtualPrinter {
 public:
  using LabelSink = std::function<void(const tspl::RenderedLabel&)>;
  using DiagnosticSink = std::function<void(const tspl::Diagnostic&)>;

  // A printer of `dots_per_mm` (8, 12 or 24).
  VirtualPrinter(std::uint8_t status, LabelSink on_label, DiagnosticSink on_diagnostic, std::uint32_t dots_per_mm = 8);

  static constexpr const char* model = "Tarvik Virtual TSPL";

  // Bytes as they arrive, in any pieces; returns what the printer answers.
  std::string receive(std::string_view bytes);
  // The sender is gone (a closed connection): a last line without a line end
  // still counts, and line numbers start again for the next job.
  void end_of_job();
  // Nothing arrived for a while: a label printed last is announced now.
  void idle();

 private:
  void line_done();
  void flush();
  void keep(char c);
  bool answer_line(std::string_view line);

  std::uint8_t status_;
  std::uint32_t dots_per_mm_;
  LabelSink on_label_;
  DiagnosticSink on_diagnostic_;
  tspl::Renderer renderer_;  // state kept across jobs, as a printer does
  std::string line_;
  std::uint64_t line_length_ = 0;   // bytes of the line so far, kept or not
  std::uint64_t payload_left_ = 0;  // BITMAP data bytes still to come, taken as they are
  int line_number_ = 0;
  int escape_ = 0;  // bytes of <ESC>! seen so far
  int tilde_ = 0;   // bytes of ~! seen so far
  std::string answer_;
};

// A Zebra printer of our own, as far as its questions go: ~HI answers its model,
// firmware and dots per mm, ~HS its three status lines (all conditions clear
// unless `status` sets TSPL-style bits: head open, out of paper, out of ribbon,
// paused). Each ^XA ... ^XZ format is drawn by the ZPL reader as it ends.
class ZplVirtualPrinter {
 public:
  using FormatSink = std::function<void(const zpl::ZplResult& format, std::size_t first_byte)>;

  ZplVirtualPrinter(std::uint32_t dots_per_mm, std::uint8_t status, FormatSink on_format);

  static constexpr const char* model = "TARVIK-ZPL";
  static constexpr const char* firmware = "V1.0";

  std::string receive(std::string_view bytes);
  void end_of_job();

 private:
  std::uint32_t dots_per_mm_;
  std::uint8_t status_;
  FormatSink on_format_;
  std::string command_;  // the ^ or ~ command being read, up to its two letters
  bool in_format_ = false;
  std::string format_;      // the format so far, from its ^XA
  std::size_t received_ = 0;  // bytes of the job so far
  std::size_t format_at_ = 0;
  std::int64_t last_width_ = 0, last_height_ = 0;  // of the last format, for a label slewed by ~PH
};

}  // namespace tarvik::printer
