#pragma once

// The printers the spooler knows, as device records: port text from the
// description, queued-job count, virtual printers, display name and detail.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "printer/devices.h"

namespace tarvik::printer {

struct SpoolerEntry {
  std::string name;
  std::string description;
  std::string comment;
  std::optional<std::string> port_text;
  std::uint32_t job_count = 0;
  bool is_default = false;  // flag bit 0
  bool keyword_match = false;
};

// The third comma-separated field; absent when missing or empty.
std::optional<std::string> port_text_from_description(std::string_view description);
// Document writers: "PDF", "OneNote", "XPS" or "Fax" in the name, case-sensitive.
bool is_virtual_printer(std::string_view name);

SpoolerEntry spooler_entry(const platform::SpoolerPrinterInfo& info, std::uint32_t job_count);
// One entry per printer in enumeration order, each with its queue counted.
std::vector<SpoolerEntry> enumerate_spooler_entries(platform::Platform& platform);

PrinterDevice spooler_device_record(const SpoolerEntry& entry, const std::optional<std::string>& recommended);
std::vector<PrinterDevice> spooler_devices(platform::Platform& platform);

}  // namespace tarvik::printer
