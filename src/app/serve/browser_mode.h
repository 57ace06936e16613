#pragma once

// `tarvik-print serve [--port N] [--open]`: the studio for a browser. The same
// embedded files and the same `invoke`, over HTTP on 127.0.0.1 only.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "util/result.h"

namespace tarvik::app {

// Fixed so that the browser's local storage (kept per origin, port included)
// is found again at the next start. --port 0 takes any free port.
inline constexpr int default_serve_port = 47321;

struct ServeOptions {
  int port = default_serve_port;
  bool open = false;
};

// The words after "serve".
Result<ServeOptions> parse_serve_args(const std::vector<std::string>& args);

// Called once the server listens, with the served address and a function that
// stops the server (safe from any thread): a window around browser mode opens
// the address and stops the server when it closes.
using OnListening = std::function<void(const std::string& address, std::function<void()> stop)>;

class LabelInbox;

// Serves until SIGINT or SIGTERM (Ctrl+C or closing the console on Windows), or
// until `stop` is called. Prints "Tarvik Print is being served at
// http://127.0.0.1:{port}/" on `out` once it listens; 0 at a clean stop, 1 when
// it cannot listen. With `label_files`, the page opens the label files put
// there in its designer (a window around browser mode hands them in).
int run_browser_mode(const ServeOptions& options, platform::Platform& platform, std::ostream& out, std::ostream& err,
                     const OnListening& on_listening = {}, LabelInbox* label_files = nullptr);

}  // namespace tarvik::app
