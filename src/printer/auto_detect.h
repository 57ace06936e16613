#pragma once

// Picks the single best printer from a fresh device scan, clearing a chosen
// spooler printer's queue on the way so the first job is not stuck behind old ones.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "printer/devices.h"
#include "util/result.h"

namespace tarvik::printer {

struct DeviceChoice {
  std::size_t index = 0;
  int rule = 0;  // 1..4, the first rule that picked it
};

// Over the sorted list: a recommended likely spooler printer; a recommended
// likely serial port; any likely thermal device; the first record.
std::optional<DeviceChoice> choose_device(const std::vector<PrinterDevice>& devices);

// Whether the choice clears its queue: rule 1, or rule 3 on a spooler printer.
bool clears_queue(const DeviceChoice& choice, const PrinterDevice& device);

Result<PrinterDevice> auto_detect_printer(platform::Platform& platform);

}  // namespace tarvik::printer
