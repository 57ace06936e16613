#pragma once

#include "commands/dispatcher.h"

namespace tarvik::commands {

// The typefaces a text may name: {"fonts": [{"family", "bundled"}]}, the
// bundled ones first, then the system's families sorted, no repeats.
CommandResult list_fonts(const Json& args, platform::Platform& platform);

}  // namespace tarvik::commands
