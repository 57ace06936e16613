/*
 * Scans for devices, picks one through an ordered list of rules and returns it moved out of the
 * scan's list. The choice travels as an index into that list plus the number of the matching rule,
 * and that number later decides whether the queue is cleared first.
 */
#include "printer/auto_detect.h"

#include <functional>

#include "printer/queue.h"

namespace tarvik::printer {

std::optional<DeviceChoice> choose_device(const std::vector<PrinterDevice>& devices) {
  if (devices.empty()) return std::nullopt;
  const std::function<bool(const PrinterDevice&)> rules[] = {
      [](const PrinterDevice& d) { return d.device_type == "spooler" && d.is_likely_printer && d.is_recommended; },
      [](const PrinterDevice& d) { return d.device_type == "serial" && d.is_likely_printer && d.is_recommended; },
      [](const PrinterDevice& d) { return d.is_likely_printer && d.category == "thermal"; },
  };
  // Rules run outside and devices inside, so an earlier rule wins wherever its device stands: a
  // thermal match at index 0 loses to a recommended spooler match at index 2, giving {2, 1}.
  for (int rule = 0; rule < 3; ++rule) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
      if (rules[rule](devices[i])) return DeviceChoice{i, rule + 1};
    }
  }
  return DeviceChoice{0, 4};
}

bool clears_queue(const DeviceChoice& choice, const PrinterDevice& device) {
  return choice.rule == 1 || (choice.rule == 3 && device.device_type == "spooler");
}

Result<PrinterDevice> auto_detect_printer(platform::Platform& platform) {
  std::vector<PrinterDevice> devices = list_printer_devices(platform);
  auto choice = choose_device(devices);
  if (!choice) return fail("No printer found. Please connect USB cable or turn on Bluetooth.");
  PrinterDevice& chosen = devices[choice->index];
  if (clears_queue(*choice, chosen)) {
    // Best effort: a queue that will not clear must not stop the answer.
    (void)clear_queue(chosen.printer_name.value_or(chosen.name), platform);
  }
  return std::move(chosen);
}

}  // namespace tarvik::printer
