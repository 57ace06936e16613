/*
 * Settles first whether a window is needed at all: begin_studio_window gives either a finished
 * exit code or what the window starts with. Only then is the window module loaded and its entry
 * called.
 */
#include "app/window_loader.h"

#include <iostream>
#include <string>

#include "app/instance/studio_start.h"
#include "app/window_start.h"
#include "platform/linux/module_loader.h"

namespace tarvik::app {

int open_studio_window(platform::Platform& platform, const std::vector<std::string>& files) {
  auto begun = begin_studio_window(files, std::cout, std::cerr);
  if (auto* code = std::get_if<int>(&begun)) return *code;
  auto& start = std::get<StudioStart>(begun);

  std::string error;
  using Entry = int (*)(platform::Platform*, const WindowStart*);
  // The compiler cannot check this cast, so Entry must match the signature of tarvik_window_main.
  auto entry = reinterpret_cast<Entry>(platform::linux_impl::module_entry("tarvik-print-window.so", "tarvik_window_main", error));
  if (!entry) {
    std::cerr << "tarvik-print: the studio window is not available (" << error
              << ").\nThe studio is also available in a browser: run `tarvik-print serve`.\n";
    return 1;
  }
  // The listener is lent, not given: start keeps it alive until entry returns.
  WindowStart window{start.instance.get(), std::move(start.label)};
  return entry(&platform, &window);
}

}  // namespace tarvik::app
