/*
 * Picks the device class for a print target and lists the functions that find printers.
 */
#include "printer/device/device.h"

#include <array>
#include <variant>

#include "printer/device/serial_device.h"
#include "printer/device/spooler_device.h"
#include "printer/device/tcp_device.h"

namespace tarvik::printer {

std::unique_ptr<Device> make_device(const PrintTarget& target) {
  // std::visit needs an overload for each target type, so a type added to PrintTarget does not
  // compile until it has one here.
  struct Make {
    std::unique_ptr<Device> operator()(const SpoolerTarget& t) const { return std::make_unique<SpoolerDevice>(t); }
    std::unique_ptr<Device> operator()(const TcpTarget& t) const { return std::make_unique<TcpDevice>(t); }
    std::unique_ptr<Device> operator()(const SerialTarget& t) const { return std::make_unique<SerialDevice>(t); }
  };
  return std::visit(Make{}, target);
}

std::span<const DeviceListing> device_listings() {
  // Static, because the returned span only points at the array.
  static constexpr std::array<DeviceListing, 2> listings = {&SpoolerDevice::list, &SerialDevice::list};
  return listings;
}

}  // namespace tarvik::printer
