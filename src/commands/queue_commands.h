#pragma once

#include "commands/dispatcher.h"

namespace tarvik::commands {

CommandResult clear_printer_jobs(const Json& args, platform::Platform& platform);
CommandResult probe_printer_connection(const Json& args, platform::Platform& platform);
// The printer's own answer to <ESC>!? (TCP and serial targets): {byte, text}.
CommandResult query_printer_status(const Json& args, platform::Platform& platform);
CommandResult identify_printer(const Json& args, platform::Platform& platform);
CommandResult get_printer_queue(const Json& args, platform::Platform& platform);

}  // namespace tarvik::commands
