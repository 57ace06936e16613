#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarvik::app {

// `tarvik-print serve ARGS`: loads the browser-mode module installed beside the
// executable and runs it. Returns its exit code, or 1 with a message on
// standard error when the module cannot be loaded.
int run_serve(const std::vector<std::string>& args, platform::Platform& platform);

}  // namespace tarvik::app
