#include "app/window_loader.h"

#include <iostream>
#include <string>

#include "platform/linux/module_loader.h"

namespace tarvik::app {

int open_studio_window(platform::Platform& platform) {
  std::string error;
  using Entry = int (*)(platform::Platform*);
  auto entry = reinterpret_cast<Entry>(platform::linux_impl::module_entry("tarvik-print-window.so", "tarvik_window_main", error));
  if (!entry) {
    std::cerr << "tarvik-print: the studio window is not available (" << error
              << ").\nThe studio is also available in a browser: run `tarvik-print serve`.\n";
    return 1;
  }
  return entry(&platform);
}

}  // namespace tarvik::app
