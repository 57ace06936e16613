#pragma once

// The command table: every bridge (window, browser mode, `invoke`) hands a
// command name and its argument object here and gets a JSON result or one text.

#include <string_view>
#include <vector>

#include "json/read.h"
#include "platform/platform.h"
#include "util/result.h"

namespace tarvik::commands {

using json::Json;
using CommandResult = Result<Json>;
using Handler = CommandResult (*)(const Json& args, platform::Platform& platform);

struct Command {
  std::string_view name;
  Handler run;
};

const std::vector<Command>& command_table();

// Unknown names fail with "Command {} not found".
CommandResult dispatch(std::string_view name, const Json& args, platform::Platform& platform);

}  // namespace tarvik::commands
