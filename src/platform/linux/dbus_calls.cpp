/*
 * Loads the D-Bus module once, on the first call, and gives every caller the same table of
 * function pointers, or null after a failed load.
 */
#include "platform/linux/linux_platform.h"
#include "platform/linux/module_loader.h"

namespace tarvik::platform::linux_impl {

const DbusCalls* dbus_calls() {
  static const DbusCalls* calls = [] {
    std::string error;
    using Entry = const DbusCalls* (*)();
    auto entry = reinterpret_cast<Entry>(module_entry("tarvik-print-dbus.so", "tarvik_dbus_calls", error));
    return entry ? entry() : nullptr;
  }();
  return calls;
}

}  // namespace tarvik::platform::linux_impl
