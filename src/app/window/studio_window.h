#pragma once

#include "platform/platform.h"

namespace tarvik::app {

// The studio window "main": GTK + WebKitGTK showing the embedded front end with
// `invoke` in its pages. Returns when the window closes: 0, or 1 with a message
// on standard error when there is no display or the page cannot be shown.
int run_studio_window(platform::Platform& platform);

}  // namespace tarvik::app
