#include "app/serve_loader.h"

#include <iostream>

#include "app/serve/browser_mode.h"

// On Windows browser mode is part of the executable: the window itself runs it,
// and it brings no libraries a print would otherwise be spared.

namespace tarvik::app {

int run_serve(const std::vector<std::string>& args, platform::Platform& platform) {
  auto options = parse_serve_args(args);
  if (!options) {
    std::cerr << "tarvik-print serve: " << options.error() << "\nusage: tarvik-print serve [--port N] [--open]\n";
    return 2;
  }
  return run_browser_mode(options.value(), platform, std::cout, std::cerr);
}

}  // namespace tarvik::app
