#include "app/bridge/bridge_call.h"

#include <fmt/format.h>

namespace tarvik::app {

Result<BridgeCall> parse_bridge_call(std::string_view message) {
  json::Json parsed = json::Json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return fail("The call is not a JSON object");
  auto cmd = parsed.find("cmd");
  if (cmd == parsed.end() || !cmd->is_string()) return fail("The call names no command");
  BridgeCall call{cmd->get<std::string>(), json::Json::object()};
  if (auto args = parsed.find("args"); args != parsed.end() && !args->is_null()) {
    if (!args->is_object()) {
      return fail(fmt::format("The arguments of {} must be a JSON object, got {}", call.command,
                              json::describe(*args)));
    }
    call.args = std::move(*args);
  }
  return call;
}

namespace {

constexpr std::string_view plugin_prefix = "plugin:";
constexpr std::string_view open_url_command = "plugin:opener|open_url";

commands::CommandResult run_opener(const BridgeCall& call, Opener& opener) {
  auto url = call.args.find("url");
  if (url == call.args.end()) {
    return fail("invalid args `url` for command `open_url`: command open_url missing required key url");
  }
  auto text = json::read_string(*url);
  if (!text) return fail(fmt::format("invalid args `url` for command `open_url`: {}", text.error()));
  auto opened = opener.open_url(text.value());
  if (!opened) return std::move(opened).take_error();
  return json::Json(nullptr);
}

}  // namespace

commands::CommandResult run_bridge_call(const BridgeCall& call, platform::Platform& platform, Opener& opener) {
  if (call.command == open_url_command) return run_opener(call, opener);
  if (call.command.starts_with(plugin_prefix)) return fail(fmt::format("Command {} not found", call.command));
  return commands::dispatch(call.command, call.args, platform);
}

std::string answer_envelope(const commands::CommandResult& result) {
  json::Json envelope = json::Json::object();
  if (result) {
    envelope["ok"] = result.value();
  } else {
    envelope["error"] = result.error();
  }
  return envelope.dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

}  // namespace tarvik::app
