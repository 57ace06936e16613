#pragma once

// The first steps of opening the studio window, the same on every system: the
// label file named on the command line is read, and when a studio window is
// already open, that window gets the file and comes to the front instead.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/instance/studio_instance.h"
#include "platform/instance_channel.h"

namespace tarvik::app {

struct StudioStart {
  // Later starts knock here; null when no meeting point could be made (said on
  // the error stream: a later start then opens a window of its own).
  std::unique_ptr<platform::InstanceListener> instance;
  std::optional<LabelFileArg> label;
};

// The exit code when this start is over (the running window took over, or the
// file cannot be read: said on `out` / `err`), else the start to go on with.
std::variant<int, StudioStart> begin_studio_window(const std::vector<std::string>& files, std::ostream& out,
                                                   std::ostream& err);

}  // namespace tarvik::app
