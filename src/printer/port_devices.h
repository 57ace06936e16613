#pragma once

// Serial ports as device records, with Bluetooth ports joined to the paired
// device behind them so a paired printer shows under its own name.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "printer/devices.h"

namespace tarvik::printer {

inline constexpr std::string_view spp_service_prefix = "{00001101-0000-1000-8000-00805F9B34FB}";

// Upper-cased device address -> paired name, in the order the system lists them.
class PairedNameTable {
 public:
  void put(std::string address, std::string name);
  // The name of the first address that `instance_name` contains.
  std::optional<std::string> find_contained_in(std::string_view instance_name) const;
  std::optional<std::string> get(std::string_view address) const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// Names decoded leniently, NULs stripped at both ends; empty names are left out.
PairedNameTable paired_name_table(const std::vector<platform::PairedDeviceEntry>& devices);

struct SppPortRecord {
  std::string port_name;
  bool linked = false;
  std::string device_name;  // linked records only
  bool printer = false;
};

std::vector<SppPortRecord> spp_port_records(const std::vector<platform::BluetoothServiceEntry>& services,
                                            const PairedNameTable& names);

struct PortEntry {
  std::string port_name;
  std::string kind;  // "usb", "bluetooth", "incoming" or "serial"
  std::string description;
  std::optional<std::string> paired_name;
  bool printer = false;
};

// One entry per system port, in the system's order, "incoming" ones included.
std::vector<PortEntry> port_entries(const std::vector<platform::SerialPortInfo>& ports,
                                    const std::vector<SppPortRecord>& spp);

PrinterDevice port_device_record(const PortEntry& entry);

// Records for every kept port. When the system's port list cannot be read, one
// warning line goes to platform.warnings and no ports are contributed.
std::vector<PrinterDevice> port_devices(platform::Platform& platform);

}  // namespace tarvik::printer
