#include "app/window/studio_window.h"

// The entry the executable looks up after loading this module. The window's
// libraries (GTK, WebKitGTK and their ~140 dependencies) cost a few hundred
// milliseconds to load, so only the window pays for them, not `invoke` or `serve`.
extern "C" __attribute__((visibility("default"))) int tarvik_window_main(tarvik::platform::Platform* platform,
                                                                         const tarvik::app::WindowStart* start) {
  return tarvik::app::run_studio_window(*platform, *start);
}
