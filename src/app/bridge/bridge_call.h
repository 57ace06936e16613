#pragma once

// One call as it crosses a bridge (the window's message handler or browser
// mode's POST): a command name and its argument object in, a result or one
// error text out.

#include <string>
#include <string_view>

#include "app/bridge/opener.h"
#include "commands/dispatcher.h"

namespace tarvik::app {

struct BridgeCall {
  std::string command;
  json::Json args;  // an object
};

// Reads a call message {"cmd": "...", "args": {...}}; a missing or null "args"
// is an empty object.
Result<BridgeCall> parse_bridge_call(std::string_view message);

// Calls named "plugin:opener|..." go to the opener and never reach the
// dispatcher; any other plug-in name is unknown; everything else is dispatched.
commands::CommandResult run_bridge_call(const BridgeCall& call, platform::Platform& platform, Opener& opener);

// The answer as the page's script reads it: {"ok": result} or {"error": text}.
std::string answer_envelope(const commands::CommandResult& result);

}  // namespace tarvik::app
