#include "platform/linux/linux_platform.h"

// The entry dbus_calls() looks up after loading this module.
extern "C" __attribute__((visibility("default"))) const tarvik::platform::linux_impl::DbusCalls* tarvik_dbus_calls() {
  using namespace tarvik::platform::linux_impl;
  static const DbusCalls calls{bluez_paired_devices, file_manager_show_items};
  return &calls;
}
