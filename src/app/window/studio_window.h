#pragma once

#include "app/window_start.h"
#include "platform/platform.h"

namespace tarvik::app {

// The studio window "main": GTK + WebKitGTK showing the embedded front end with
// `invoke` in its pages. Returns when the window closes: 0, or 1 with a message
// on standard error when there is no display or the page cannot be shown.
// Second starts reach it through `start.instance`; `start.label` opens in the
// designer once the page is there.
int run_studio_window(platform::Platform& platform, const WindowStart& start);

}  // namespace tarvik::app
