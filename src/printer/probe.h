#pragma once

// Whether a printer answers, without printing anything: a TCP connect, a serial
// open, or a look at the spooler queue.

#include <cstdint>
#include <optional>
#include <string>

#include "json/read.h"
#include "platform/platform.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

struct ConnectionDiagnostic {
  bool reachable = false;
  std::uint32_t job_count = 0;
  std::string status_text;
  std::optional<std::string> error;  // written as null when absent
};

json::Json to_json(const ConnectionDiagnostic& diagnostic);

// Fails only for a TCP address that does not parse; every other problem is
// reported inside the diagnostic.
Result<ConnectionDiagnostic> probe_printer_connection(const PrintTarget& target, platform::Platform& platform);

}  // namespace tarvik::printer
