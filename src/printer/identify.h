#pragma once

// Which language a printer speaks and at what resolution, found without
// printing anything: a TCP or serial printer is asked (TSPL's one-byte status
// first, then ZPL's ~HI, each with a short time-out); a spooler queue is read
// for the usual markers in its make-and-model, driver and name.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "json/read.h"
#include "label/printer_model.h"
#include "platform/platform.h"
#include "printer/device/channel.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

// Asked as the status query is.
inline constexpr OpenTimes identify_open_times{std::chrono::milliseconds(2000), std::chrono::milliseconds(2500)};

// Silent printers cost the user these waits, so they are short.
inline constexpr std::chrono::milliseconds tspl_status_wait{500};
inline constexpr std::chrono::milliseconds tspl_query_wait{500};
inline constexpr std::chrono::milliseconds zpl_identification_wait{1000};

// ~!T, then the resolution through TSC's GETSETTING$; both may go unanswered.
inline constexpr const char* tspl_model_query = "~!T\r\n";
inline constexpr const char* tspl_dpi_query = "OUT GETSETTING$(\"SYSTEM\",\"INFORMATION\",\"DPI\")\r\n";

struct PrinterIdentity {
  std::optional<label::PrinterLanguage> language;
  std::optional<std::uint32_t> dots_per_mm;  // 8, 12 or 24; other resolutions read as unknown
  std::optional<std::string> model;

  bool operator==(const PrinterIdentity&) const = default;
};

json::Json to_json(const PrinterIdentity& identity);

// Asks an open channel: TSPL's status byte, its model and resolution, else ZPL's ~HI.
Result<PrinterIdentity> identify_over(Channel& channel);

// The markers in a queue's texts; each part left unknown when the texts say
// nothing or contradict themselves.
PrinterIdentity identity_from_queue(const std::string& name, const std::string& make_and_model,
                                    const std::string& driver);

// Fails as the status query does when the printer cannot be reached, and for
// a queue the spooler does not list.
Result<PrinterIdentity> identify_printer(const PrintTarget& target, platform::Platform& platform);

}  // namespace tarvik::printer
