/*
 * Declares two commands that ignore their arguments and hand over to launched programs.
 */
#pragma once

#include "commands/dispatcher.h"

namespace tarvik::commands {

CommandResult open_bluetooth_settings(const Json& args, platform::Platform& platform);
CommandResult install_printer_driver(const Json& args, platform::Platform& platform);

}  // namespace tarvik::commands
