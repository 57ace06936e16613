#pragma once

// Asking a TCP or serial printer a question and gathering its answer, for the
// queries that print nothing (status, identification).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

class PrinterLine {
 public:
  virtual ~PrinterLine() = default;
  // Fails with delivery's texts.
  virtual Status send(std::string_view bytes) = 0;
  virtual Result<platform::Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) = 0;
};

// Opened with delivery's texts for a printer that cannot be reached.
Result<std::unique_ptr<PrinterLine>> open_tcp_line(const TcpTarget& target, std::chrono::milliseconds connect_timeout,
                                                   platform::Platform& platform);
Result<std::unique_ptr<PrinterLine>> open_serial_line(const SerialTarget& target,
                                                      std::chrono::milliseconds write_timeout,
                                                      platform::Platform& platform);

// Sends `question` and gathers the answer until `complete` says it is whole,
// `wait` has passed or 512 bytes came; a read that fails ends the answer there.
Result<std::string> ask(PrinterLine& line, std::string_view question, std::chrono::milliseconds wait,
                        const std::function<bool(const std::string&)>& complete);

}  // namespace tarvik::printer
