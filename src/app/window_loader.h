#pragma once

#include "platform/platform.h"

namespace tarvik::app {

// Loads the window module installed beside the executable and opens the studio
// window. Returns the window's exit code, or 1 with a message on standard error
// when the module cannot be loaded.
int open_studio_window(platform::Platform& platform);

}  // namespace tarvik::app
