#pragma once

// The printer's own status: the immediate command <ESC>!? asks a TCP or serial
// TSPL printer for its status byte, which is answered between any two bytes of
// a job; ~HS asks a ZPL printer for its three status lines.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "json/read.h"
#include "label/printer_model.h"
#include "platform/platform.h"
#include "printer/device/channel.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

// How long a printer has to answer the query; printers without the command send nothing.
inline constexpr std::chrono::milliseconds status_answer_timeout{1000};
// A status question, not a job: give up sooner than delivery does.
inline constexpr OpenTimes status_open_times{std::chrono::milliseconds(2000), std::chrono::milliseconds(2500)};

// A ZPL printer's conditions are given in the same bits, so that both read
// the same words: head open (head up), out of paper, out of ribbon, paused.
struct PrinterStatus {
  std::optional<std::uint8_t> byte;  // absent when no answer came in time
  std::string text;                  // the byte in words, or "no status answer"
};

// ~HS's conditions as status bits.
std::uint8_t status_byte_of_zpl(bool paper_out, bool paused, bool head_up, bool ribbon_out);

json::Json to_json(const PrinterStatus& status);

// "ready" for 0; else every condition whose bit is set, in bit order, joined
// by ", " (a bit the command does not define is named by its value).
std::string status_words(std::uint8_t byte);

// Asks an open channel in the printer's language. `read_failed` words a
// failed read of TSPL's status byte from the system's text.
Result<PrinterStatus> ask_status(Channel& channel, label::PrinterLanguage language,
                                 const std::function<std::string(const std::string&)>& read_failed);

// Fails for a spooler queue, which passes nothing back, and with delivery's
// texts when the printer cannot be reached or written to.
Result<PrinterStatus> query_printer_status(const PrintTarget& target, platform::Platform& platform,
                                          label::PrinterLanguage language = label::PrinterLanguage::tspl);

}  // namespace tarvik::printer
