#pragma once

// A TSPL printer of our own: it renders what it receives instead of printing it,
// and answers the status query <ESC>!? with its status byte. The bytes come from
// a loopback socket or a pseudo-terminal (platform/stream_server.h).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "printer/tspl/render/renderer.h"

namespace tarvik::printer {

class VirtualPrinter {
 public:
  using LabelSink = std::function<void(const tspl::render::RenderedLabel&)>;
  using DiagnosticSink = std::function<void(const tspl::render::Diagnostic&)>;

  VirtualPrinter(std::uint8_t status, LabelSink on_label, DiagnosticSink on_diagnostic);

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

  std::uint8_t status_;
  LabelSink on_label_;
  DiagnosticSink on_diagnostic_;
  tspl::render::Renderer renderer_;  // state kept across jobs, as a printer does
  std::string line_;
  std::uint64_t line_length_ = 0;   // bytes of the line so far, kept or not
  std::uint64_t payload_left_ = 0;  // BITMAP data bytes still to come, taken as they are
  int line_number_ = 0;
  int escape_ = 0;  // bytes of <ESC>! seen so far
};

}  // namespace tarvik::printer
