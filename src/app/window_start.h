#pragma once

#include <optional>

#include "app/instance/studio_instance.h"
#include "platform/instance_channel.h"

namespace tarvik::app {

// What the executable hands the window module.
struct WindowStart {
  // Second starts knock here; null when no meeting point could be made.
  platform::InstanceListener* instance = nullptr;
  // The label file named on the command line, already read.
  std::optional<LabelFileArg> label;
};

}  // namespace tarvik::app
