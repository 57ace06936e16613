#pragma once

// The printer's own status: the immediate command <ESC>!? asks a TCP or serial
// printer for its status byte, which is answered between any two bytes of a job.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "json/read.h"
#include "platform/platform.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

// How long a printer has to answer the query; printers without the command send nothing.
inline constexpr std::chrono::milliseconds status_answer_timeout{1000};

struct PrinterStatus {
  std::optional<std::uint8_t> byte;  // absent when no answer came in time
  std::string text;                  // the byte in words, or "no status answer"
};

json::Json to_json(const PrinterStatus& status);

// "ready" for 0; else every condition whose bit is set, in bit order, joined
// by ", " (a bit the command does not define is named by its value).
std::string status_words(std::uint8_t byte);

// Fails for a spooler queue, which passes nothing back, and with delivery's
// texts when the printer cannot be reached or written to.
Result<PrinterStatus> query_printer_status(const PrintTarget& target, platform::Platform& platform);

}  // namespace tarvik::printer
