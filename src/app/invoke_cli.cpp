/*
 * Runs a single command given on the command line: the argument text is parsed, must prove to be a
 * JSON object, and goes to the dispatcher.
 */
#include "app/invoke_cli.h"

#include <iostream>
#include <iterator>

#include "commands/dispatcher.h"
#include "json/parse.h"

namespace tarvik::app {

int run_invoke(const std::string& command, const std::string* args_text, std::istream& in, std::ostream& out,
               std::ostream& err, platform::Platform& platform) {
  std::string text = "{}";
  if (args_text) {
    // "-" reads the input to its end; without an argument the text stays "{}".
    text = *args_text == "-" ? std::string(std::istreambuf_iterator<char>(in), {}) : *args_text;
  }
  auto parsed = json::parse_bounded(text);
  if (!parsed) {
    err << "tarvik-print invoke: the arguments are refused: " << parsed.error() << "\n";
    return 2;
  }
  json::Json& args = parsed.value();
  // Tested before is_object, which is false for a discarded value too and would report a wrong
  // type instead of bad syntax.
  if (args.is_discarded()) {
    err << "tarvik-print invoke: the arguments are not valid JSON\n";
    return 2;
  }
  if (!args.is_object()) {
    err << "tarvik-print invoke: the arguments must be a JSON object, got " << json::describe(args) << "\n";
    return 2;
  }
  auto result = commands::dispatch(command, args, platform);
  // System texts (USB product strings, device URIs, queue descriptions) need not be
  // valid UTF-8; a strict dump would throw and abort the process.
  auto write = [&out](const json::Json& value) {
    out << value.dump(-1, ' ', false, json::Json::error_handler_t::replace) << "\n";
  };
  if (!result) {
    // Errors go to `out` as well, so the exit code alone tells them from results.
    write(json::Json(result.error()));
    return 1;
  }
  write(result.value());
  return 0;
}

}  // namespace tarvik::app
