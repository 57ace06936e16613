#pragma once

#include "commands/dispatcher.h"

namespace tarvik::commands {

CommandResult clear_printer_jobs(const Json& args, platform::Platform& platform);
CommandResult probe_printer_connection(const Json& args, platform::Platform& platform);
CommandResult get_printer_queue(const Json& args, platform::Platform& platform);

}  // namespace tarvik::commands
