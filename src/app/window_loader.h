#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarvik::app {

// Opens the studio window, with the label file `files` names (at most one) in
// the designer; when a studio window is already open, hands the file to it and
// brings it to the front instead. Returns the window's exit code; 0 after a
// hand-over; 1 with a message on standard error when the file cannot be read or
// the window module cannot be loaded.
int open_studio_window(platform::Platform& platform, const std::vector<std::string>& files = {});

}  // namespace tarvik::app
