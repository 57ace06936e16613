#include "platform/linux/linux_platform.h"

// The entry CupsModuleSpooler looks up after loading this module.
extern "C" __attribute__((visibility("default"))) tarvik::platform::Spooler* tarvik_cups_spooler() {
  static tarvik::platform::linux_impl::CupsSpooler spooler;
  return &spooler;
}
