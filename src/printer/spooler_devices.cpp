/*
 * Turns the spooler's printers into device records for display. Each queue first becomes an entry
 * holding its port text, job count and keyword match; the recommendation is then made from the
 * whole list, and each entry becomes a record with a label, detail line, category and status. The
 * entries must therefore be complete before the first record is built.
 */
#include "printer/spooler_devices.h"

#include <fmt/format.h>

#include <algorithm>

#include "printer/queue.h"
#include "util/unicode.h"

namespace tarvik::printer {

// The loop steps over two commas, so "Label printer,Driver,USB002" gives "USB002"; with fewer than
// two there is no port.
std::optional<std::string> port_text_from_description(std::string_view description) {
  std::size_t start = 0;
  for (int field = 0; field < 2; ++field) {
    std::size_t comma = description.find(',', start);
    if (comma == std::string_view::npos) return std::nullopt;
    start = comma + 1;
  }
  // Without a further comma find returns npos, and substr cuts the oversized count down to the end
  // of the string.
  std::string_view third = description.substr(start, description.find(',', start) - start);
  if (third.empty()) return std::nullopt;
  return std::string(third);
}

bool is_virtual_printer(std::string_view name) {
  for (std::string_view marker : {"PDF", "OneNote", "XPS", "Fax"}) {
    if (name.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

SpoolerEntry spooler_entry(const platform::SpoolerPrinterInfo& info, std::uint32_t job_count) {
  SpoolerEntry entry;
  entry.name = info.name;
  entry.description = info.description;
  entry.comment = info.comment;
  entry.port_text = port_text_from_description(info.description);
  entry.job_count = job_count;
  entry.is_default = (info.flags & 1u) != 0;
  // The spaces keep the end of one field from running into the start of the next and forming a
  // keyword there.
  entry.keyword_match = matches_spooler_keywords(info.name + " " + info.description + " " + info.comment);
  return entry;
}

std::vector<SpoolerEntry> enumerate_spooler_entries(platform::Platform& platform) {
  std::vector<SpoolerEntry> entries;
  for (const auto& queue : platform.spooler.enumerate_printers_with_jobs(max_listed_jobs)) {
    // Holds the count at max_listed_jobs, so a longer queue shows that number.
    auto jobs = static_cast<std::uint32_t>(std::min<std::size_t>(queue.jobs.size(), max_listed_jobs));
    entries.push_back(spooler_entry(queue.printer, jobs));
  }
  return entries;
}

PrinterDevice spooler_device_record(const SpoolerEntry& entry, const std::optional<std::string>& recommended) {
  // The fallback serves the texts and the USB test, so an entry without a port is presented as a
  // USB one; port_name below stays absent.
  std::string port = entry.port_text.value_or("USB001");
  bool is_virtual = is_virtual_printer(entry.name);
  bool usb_port = to_upper(port).starts_with("USB");

  PrinterDevice device;
  device.id = "spooler-" + entry.name;
  // "Label" on USB001 is shown as "Label (USB)", while "Label usb" is left alone. id and
  // printer_name keep the spooler's own name.
  device.name = usb_port && to_lower(entry.name).find("usb") == std::string::npos
                    ? fmt::format("{} (USB)", entry.name)
                    : entry.name;
  // The order decides which text wins: waiting jobs come before a virtual printer, and that before
  // the kind of port.
  if (entry.job_count > 0) {
    device.detail =
        fmt::format("Port: {} \u2022 \u26A0\uFE0F {} stuck job(s) in queue (Click Clear Queue)", port, entry.job_count);
  } else if (is_virtual) {
    device.detail = fmt::format("Virtual System Document Printer ({})", port);
  } else if (usb_port) {
    device.detail = fmt::format("USB Cable ({}) \u2022 Direct System Driver", port);
  } else {
    device.detail = fmt::format("System Port ({}) \u2022 Direct Driver", port);
  }
  device.device_type = "spooler";
  // A virtual printer is never a likely one, even when its texts match a keyword.
  device.is_likely_printer = entry.keyword_match && !is_virtual;
  device.port_name = entry.port_text;
  device.printer_name = entry.name;
  device.job_count = entry.job_count;
  // Without a recommendation this is false for every entry; printers are matched by exact name.
  device.is_recommended = recommended && *recommended == entry.name;
  device.category = is_virtual ? "system" : "thermal";
  // Any queued job is enough for "stuck"; neither its age nor its state is looked at.
  device.status = entry.job_count > 0 ? "stuck" : "ready";
  return device;
}

std::vector<PrinterDevice> spooler_devices(platform::Platform& platform) {
  auto entries = enumerate_spooler_entries(platform);
  // Needs all entries at once, hence the second pass over them below.
  auto recommended = recommended_spooler_printer(entries);
  std::vector<PrinterDevice> devices;
  devices.reserve(entries.size());
  for (const auto& entry : entries) devices.push_back(spooler_device_record(entry, recommended));
  return devices;
}

}  // namespace tarvik::printer
