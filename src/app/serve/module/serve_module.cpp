#include <iostream>
#include <string>
#include <vector>

#include "app/serve/browser_mode.h"

// The entry the executable looks up after loading this module. The HTTP server
// (cpp-httplib with OpenSSL) and the opener (GIO) cost more to load than a whole
// command-line print, so only `serve` pays for them.
extern "C" __attribute__((visibility("default"))) int tarvik_serve_main(const std::vector<std::string>* args,
                                                                        tarvik::platform::Platform* platform) {
  auto options = tarvik::app::parse_serve_args(*args);
  if (!options) {
    std::cerr << "tarvik-print serve: " << options.error() << "\nusage: tarvik-print serve [--port N] [--open]\n";
    return 2;
  }
  return tarvik::app::run_browser_mode(options.value(), *platform, std::cout, std::cerr);
}
