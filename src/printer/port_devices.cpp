/*
 * Lists the system's serial ports as device records, naming a Bluetooth port after the paired
 * device behind it. Paired devices become a table from address to name, the table puts names on
 * the SPP service instances, and those records are joined to the ports by port name. A port
 * without a record is classified by its type and its own texts instead. Incoming ports stay in the
 * entries and are dropped only in the last step, when device records are made.
 */
#include "printer/port_devices.h"

#include <fmt/format.h>

#include "util/unicode.h"

namespace tarvik::printer {

namespace {

// Only A to Z are folded, so "COM5" equals "com5" while bytes outside ASCII must match exactly,
// whatever the locale.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// NULs between other characters stay. For two NULs, "AB" and one more NUL, first is 2 and last is
// 3, so two characters are kept. Text that is empty or all NULs gives an empty string.
std::string strip_nuls(std::string text) {
  std::size_t first = text.find_first_not_of('\0');
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of('\0');
  return text.substr(first, last - first + 1);
}

// Returns the first match as a pointer into `spp`, valid only while that vector is alive and
// unchanged; null means that no record names this port.
const SppPortRecord* joined_record(const std::string& port_name, const std::vector<SppPortRecord>& spp) {
  for (const auto& record : spp) {
    if (equals_ignoring_ascii_case(record.port_name, port_name)) return &record;
  }
  return nullptr;
}

PortEntry unjoined_entry(const platform::SerialPortInfo& port) {
  PortEntry entry;
  entry.port_name = port.name;
  switch (port.type) {
    case platform::SerialPortType::pci:
      entry.kind = "serial";
      entry.description = "PCI Serial Port";
      entry.printer = false;
      break;
    case platform::SerialPortType::bluetooth:
      if (port.name.find("Incoming") != std::string::npos) {
        // Description and printer flag keep their defaults, since `port_devices` leaves incoming
        // entries out.
        entry.kind = "incoming";
      } else {
        entry.kind = "bluetooth";
        entry.description = "Bluetooth SPP Link";
        entry.printer = is_likely_printer_name(port.name);
      }
      break;
    case platform::SerialPortType::unknown:
      if (to_lower(port.name).find("incoming") != std::string::npos) {
        entry.kind = "incoming";
      } else {
        entry.kind = "serial";
        entry.description = "Serial Port";
        entry.printer = is_likely_printer_name(port.name);
      }
      break;
    case platform::SerialPortType::usb: {
      // Product "P" by manufacturer "M" reads "P (M)". The printer test below runs on this
      // combined text, so a telling manufacturer counts as well as a telling product.
      std::string product = port.product.value_or("USB Device");
      entry.description = port.manufacturer && !port.manufacturer->empty()
                              ? fmt::format("{} ({})", product, *port.manufacturer)
                              : product;
      entry.kind = "usb";
      entry.printer = is_likely_printer_name(entry.description);
      break;
    }
  }
  return entry;
}

}  // namespace

// A repeated address replaces the name but keeps its place, which matters because
// `find_contained_in` answers with the first match in order.
void PairedNameTable::put(std::string address, std::string name) {
  for (auto& [key, value] : entries_) {
    if (key == address) {
      value = std::move(name);
      return;
    }
  }
  entries_.emplace_back(std::move(address), std::move(name));
}

// The comparison is case-sensitive and the keys are upper-cased by `paired_name_table`, so the
// caller must pass upper-cased text.
std::optional<std::string> PairedNameTable::find_contained_in(std::string_view instance_name) const {
  for (const auto& [key, value] : entries_) {
    if (instance_name.find(key) != std::string_view::npos) return value;
  }
  return std::nullopt;
}

std::optional<std::string> PairedNameTable::get(std::string_view address) const {
  for (const auto& [key, value] : entries_) {
    if (key == address) return value;
  }
  return std::nullopt;
}

PairedNameTable paired_name_table(const std::vector<platform::PairedDeviceEntry>& devices) {
  PairedNameTable table;
  for (const auto& device : devices) {
    // Skipping nameless devices also keeps a later entry without a name from wiping out an earlier
    // one for the same address.
    if (!device.name) continue;
    std::string name = strip_nuls(decode_utf8_lossy(*device.name));
    if (name.empty()) continue;
    table.put(to_upper(device.address_key), std::move(name));
  }
  return table;
}

std::vector<SppPortRecord> spp_port_records(const std::vector<platform::BluetoothServiceEntry>& services,
                                            const PairedNameTable& names) {
  std::vector<SppPortRecord> records;
  for (const auto& service : services) {
    if (!service.service_key.starts_with(spp_service_prefix)) continue;
    for (const auto& instance : service.instances) {
      // Without a port name there is nothing to join a system port on.
      if (!instance.port_name) continue;
      std::string upper = to_upper(instance.instance_name);
      SppPortRecord record;
      record.port_name = *instance.port_name;
      // Twelve zeros mark the instance as unlinked, which `port_entries` turns into an "incoming"
      // port. This is tested before the table is consulted, so such a record has no device name
      // and is never a likely printer.
      if (upper.find("000000000000") != std::string::npos) {
        record.linked = false;
      } else {
        record.linked = true;
        // A linked record always gets a name, if only the general one, so its port later takes the
        // paired wording in `port_device_record`.
        record.device_name = names.find_contained_in(upper).value_or("Bluetooth Device");
        record.printer = is_likely_printer_name(record.device_name);
      }
      records.push_back(std::move(record));
    }
  }
  return records;
}

std::vector<PortEntry> port_entries(const std::vector<platform::SerialPortInfo>& ports,
                                    const std::vector<SppPortRecord>& spp) {
  std::vector<PortEntry> entries;
  entries.reserve(ports.size());
  for (const auto& port : ports) {
    // A joined record outranks the port type the system reports; the type is looked at only when
    // no record matches.
    const SppPortRecord* record = joined_record(port.name, spp);
    if (!record) {
      entries.push_back(unjoined_entry(port));
      continue;
    }
    PortEntry entry;
    entry.port_name = port.name;
    if (!record->linked) {
      entry.kind = "incoming";
    } else {
      entry.kind = "bluetooth";
      entry.paired_name = record->device_name;
      entry.printer = record->printer;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// For port "COM5" paired as "P", the id is "serial-COM5" and the name "P (COM5)". Without a paired
// name, the kind and description fill in. The one printer flag sets likelihood, recommendation and
// category, so these three cannot disagree.
PrinterDevice port_device_record(const PortEntry& entry) {
  PrinterDevice device;
  device.id = "serial-" + entry.port_name;
  if (entry.paired_name) {
    device.name = fmt::format("{} ({})", *entry.paired_name, entry.port_name);
    device.detail = entry.printer ? fmt::format("Wireless Bluetooth SPP \u2022 Paired as '{}'", *entry.paired_name)
                                  : fmt::format("Bluetooth Device \u2022 '{}'", *entry.paired_name);
  } else {
    device.name = entry.kind == "bluetooth" ? fmt::format("{} (Bluetooth Wireless)", entry.port_name)
                                            : fmt::format("{} ({})", entry.port_name, entry.kind);
    device.detail = entry.description;
  }
  device.device_type = "serial";
  device.is_likely_printer = entry.printer;
  device.port_name = entry.port_name;
  device.printer_name = std::nullopt;
  device.job_count = std::nullopt;
  device.is_recommended = entry.printer;
  device.category = entry.printer ? "thermal" : "other";
  device.status = "ready";
  return device;
}

std::vector<PrinterDevice> port_devices(platform::Platform& platform) {
  PairedNameTable names = paired_name_table(platform.bluetooth.paired_devices());
  std::vector<SppPortRecord> spp = spp_port_records(platform.bluetooth.services(), names);
  auto ports = platform.serial.list_ports();
  // An unreadable port list is not an error to the caller: it gets an empty list, just as when
  // there are no ports, and only the warning tells the two apart.
  if (!ports) {
    platform.warnings << fmt::format("Warning: failed to enumerate serial ports: {}\n", ports.error());
    platform.warnings.flush();
    return {};
  }
  std::vector<PrinterDevice> devices;
  for (const auto& entry : port_entries(*ports, spp)) {
    if (entry.kind != "incoming") devices.push_back(port_device_record(entry));
  }
  return devices;
}

}  // namespace tarvik::printer
