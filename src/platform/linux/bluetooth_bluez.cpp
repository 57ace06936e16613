/*
 * Answers Bluetooth queries from two independent sources: paired devices come over D-Bus, while
 * serial ports are read from sysfs and grouped as instances of a single service. Either list is
 * empty when its source offers nothing.
 */
#include <fmt/format.h>

#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {
namespace {

constexpr const char* kSppServiceKey = "{00001101-0000-1000-8000-00805F9B34FB}_RFCOMM";

}  // namespace

BluezBluetooth::BluezBluetooth(std::string sysfs_root)
    : sysfs_root_(sysfs_root.empty() ? default_sysfs_root() : std::move(sysfs_root)) {}

// BlueZ is asked through GIO, in the D-Bus module; without it no device is paired.
std::vector<PairedDeviceEntry> BluezBluetooth::paired_devices() {
  const DbusCalls* dbus = dbus_calls();
  return dbus ? dbus->paired_devices() : std::vector<PairedDeviceEntry>{};
}

std::vector<BluetoothServiceEntry> BluezBluetooth::services() {
  auto ports = read_rfcomm_ports(sysfs_root_);
  // With no ports, no service is reported at all, rather than one without instances.
  if (ports.empty()) return {};
  BluetoothServiceEntry service;
  service.service_key = kSppServiceKey;
  for (const auto& port : ports) {
    SppInstanceEntry instance;
    // The channel is zero-padded to eight places, so channel 1 ends the name in "_C00000001".
    instance.instance_name = fmt::format("RFCOMM&0&{}_C{:08}", port.address_digits, port.channel);
    instance.port_name = port.device;
    service.instances.push_back(std::move(instance));
  }
  return {std::move(service)};
}

}  // namespace tarvik::platform::linux_impl
