/*
 * Takes a call from message text to answer text in three steps that share no state. Parsing yields
 * a command name and an argument object, running hands them to the opener or the dispatcher, and
 * the envelope turns the outcome into JSON. A refused message or unknown name travels as an error
 * result.
 */
#include "app/bridge/bridge_call.h"

#include <fmt/format.h>

#include <functional>

#include "commands/answer.h"
#include "commands/args.h"
#include "json/parse.h"

namespace tarvik::app {

Result<BridgeCall> parse_bridge_call(std::string_view message) {
  auto bounded = json::parse_bounded(message);
  if (!bounded) return fail("The call is refused: " + bounded.error());
  json::Json& parsed = bounded.value();
  if (parsed.is_discarded() || !parsed.is_object()) return fail("The call is not a JSON object");
  auto cmd = parsed.find("cmd");
  if (cmd == parsed.end() || !cmd->is_string()) return fail("The call names no command");
  BridgeCall call{cmd->get<std::string>(), json::Json::object()};
  // Both {"cmd":"x"} and {"cmd":"x","args":null} keep the empty object set above, while "args":[]
  // is refused with an error naming the command.
  if (auto args = parsed.find("args"); args != parsed.end() && !args->is_null()) {
    if (!args->is_object()) {
      return fail(fmt::format("The arguments of {} must be a JSON object, got {}", call.command,
                              json::describe(*args)));
    }
    // args points into the parsed message, which is local and not read again, so its content can
    // be moved out.
    call.args = std::move(*args);
  }
  return call;
}

namespace {

constexpr std::string_view plugin_prefix = "plugin:";
constexpr std::string_view opener_prefix = "plugin:opener|";

// One field serves both opener calls; the key given to run_opener decides whether it is filled
// from "url" or "path".
struct OpenerArgs {
  std::string text;
};

// The opener's calls take one text argument each, read as commands read theirs.
commands::CommandResult run_opener(std::string_view name, std::string_view key, const BridgeCall& call,
                                   const std::function<Status(const std::string&)>& act) {
  const commands::ArgTable<OpenerArgs> table = {commands::arg::required(key, &OpenerArgs::text, json::read_string)};
  auto a = commands::read_args(name, call.args, table);
  if (!a) return std::move(a).take_error();
  return commands::answer(act(a->text));
}

}  // namespace

commands::CommandResult run_bridge_call(const BridgeCall& call, platform::Platform& platform, Opener& opener) {
  // Must be tested before the general plug-in prefix, which also matches every opener name.
  if (call.command.starts_with(opener_prefix)) {
    auto name = std::string_view(call.command).substr(opener_prefix.size());
    if (name == "open_url")
      return run_opener(name, "url", call, [&](const std::string& url) { return opener.open_url(url); });
    if (name == "reveal_item_in_dir")
      return run_opener(name, "path", call, [&](const std::string& path) { return opener.reveal_item_in_dir(path); });
  }
  // An opener name that matched neither branch above ends here too, so "plugin:opener|other" is
  // answered as not found.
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
  // Compact output; with the replace handler, invalid UTF-8 in a result or error text becomes
  // U+FFFD where dump would otherwise throw.
  return envelope.dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

}  // namespace tarvik::app
