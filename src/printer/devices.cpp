/*
 * Builds the sorted list of printers found on the system and turns it into JSON. The listing
 * functions from device_listings() each yield their devices, which are joined and then ranked by
 * flags already set in the records. The keyword tests and the choice of a recommended queue work
 * on their arguments alone, and no state is kept between calls.
 */
#include "printer/devices.h"

#include <algorithm>

#include "printer/device/device.h"
#include "printer/spooler_devices.h"
#include "util/unicode.h"

namespace tarvik::printer {

namespace {

json::Json nullable(const std::optional<std::string>& value) {
  return value ? json::Json(*value) : json::Json(nullptr);
}

// Only the text is lower-cased, so keywords must be lower case already. A match may sit inside a
// word: "Deposit desk" contains "pos".
template <std::size_t N>
bool contains_any(std::string_view text, const std::array<std::string_view, N>& keywords) {
  std::string lower = to_lower(text);
  return std::any_of(keywords.begin(), keywords.end(),
                     [&](std::string_view keyword) { return lower.find(keyword) != std::string::npos; });
}

}  // namespace

json::Json to_json(const PrinterDevice& device) {
  json::Json out = json::Json::object();
  out["id"] = device.id;
  out["name"] = device.name;
  out["detail"] = device.detail;
  out["deviceType"] = device.device_type;
  out["isLikelyPrinter"] = device.is_likely_printer;
  out["portName"] = nullable(device.port_name);
  out["printerName"] = nullable(device.printer_name);
  // Tests presence, not value: a count of 0 is written as 0, and only an absent one as null.
  out["jobCount"] = device.job_count ? json::Json(*device.job_count) : json::Json(nullptr);
  out["isRecommended"] = device.is_recommended;
  out["category"] = device.category;
  out["status"] = device.status;
  return out;
}

json::Json to_json(const std::vector<PrinterDevice>& devices) {
  json::Json out = json::Json::array();
  for (const auto& device : devices) out.push_back(to_json(device));
  return out;
}

bool matches_spooler_keywords(std::string_view text) { return contains_any(text, spooler_keywords); }

bool is_likely_printer_name(std::string_view text) { return contains_any(text, port_name_keywords); }

std::optional<std::string> recommended_spooler_printer(const std::vector<SpoolerEntry>& entries) {
  const SpoolerEntry* first_match = nullptr;
  for (const auto& entry : entries) {
    // A default printer without a keyword match is passed over, so it never beats a matching one
    // that is not the default.
    if (!entry.keyword_match) continue;
    if (entry.is_default) return entry.name;
    if (!first_match) first_match = &entry;
  }
  if (first_match) return first_match->name;
  return std::nullopt;
}

void sort_devices(std::vector<PrinterDevice>& devices) {
  auto rank = [](const PrinterDevice& d) {
    // The weights 4, 2 and 1 let an earlier test outweigh all later ones: a recommended device
    // failing both others ranks 3, still ahead of an unrecommended likely thermal one at 4.
    return (d.is_recommended ? 0 : 4) + (d.is_likely_printer ? 0 : 2) + (d.category == "thermal" ? 0 : 1);
  };
  std::stable_sort(devices.begin(), devices.end(),
                   [&](const PrinterDevice& a, const PrinterDevice& b) { return rank(a) < rank(b); });
}

std::vector<PrinterDevice> list_printer_devices(platform::Platform& platform) {
  std::vector<PrinterDevice> devices;
  // The order of the listings matters, since the stable sort keeps it among devices of equal rank.
  for (auto list : device_listings()) {
    std::vector<PrinterDevice> found = list(platform);
    devices.insert(devices.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  sort_devices(devices);
  return devices;
}

}  // namespace tarvik::printer
