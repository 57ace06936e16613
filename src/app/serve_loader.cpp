/*
 * Looks up the browser-mode module's entry at run time and passes control to it.
 */
#include "app/serve_loader.h"

#include <iostream>

#include "platform/linux/module_loader.h"

namespace tarvik::app {

int run_serve(const std::vector<std::string>& args, platform::Platform& platform) {
  std::string error;
  using Entry = int (*)(const std::vector<std::string>*, platform::Platform*);
  // The cast hides any mismatch, so Entry must be kept equal to the signature of
  // tarvik_serve_main.
  auto entry = reinterpret_cast<Entry>(platform::linux_impl::module_entry("tarvik-print-serve.so", "tarvik_serve_main", error));
  if (!entry) {
    std::cerr << "tarvik-print: browser mode is not available (" << error << ").\n";
    return 1;
  }
  return entry(&args, &platform);
}

}  // namespace tarvik::app
