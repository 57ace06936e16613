/*
 * Turns the arguments of `serve` into ServeOptions, stopping with a message at the first one it
 * cannot accept. When an option is repeated, the last value stands.
 */
#include <fmt/format.h>

#include <charconv>

#include "app/serve/browser_mode.h"

namespace tarvik::app {

Result<ServeOptions> parse_serve_args(const std::vector<std::string>& args) {
  ServeOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--open") {
      options.open = true;
    } else if (arg == "--port" || arg.starts_with("--port=")) {
      std::string value;
      if (arg == "--port") {
        if (i + 1 == args.size()) return fail("--port needs a number");
        value = args[++i];
      } else {
        // Skips the 7 characters of "--port="; an empty rest fails the number check below.
        value = arg.substr(7);
      }
      int port = -1;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
      // The end check refuses "80x", which from_chars would read as 80; the sign check refuses
      // "-1".
      if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
        return fail(fmt::format("--port needs a number from 0 to 65535, got \"{}\"", value));
      }
      options.port = port;
    } else {
      return fail(fmt::format("unknown option \"{}\"", arg));
    }
  }
  return options;
}

}  // namespace tarvik::app
