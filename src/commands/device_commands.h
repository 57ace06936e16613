/*
 * Declares the two handlers for finding printers, in the signature the command table stores.
 */
#pragma once

#include "commands/dispatcher.h"

namespace tarvik::commands {

CommandResult list_printer_devices(const Json& args, platform::Platform& platform);
CommandResult auto_detect_printer(const Json& args, platform::Platform& platform);

}  // namespace tarvik::commands
