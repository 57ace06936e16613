#pragma once

// Byte-stream servers for the virtual printer: a loopback TCP port and a
// pseudo-terminal. Implemented per operating system under platform/<os>/.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace tarvik::platform {

struct StreamHandler {
  // Bytes as they arrive; returns the bytes to answer (may be empty).
  std::function<std::string(std::string_view)> receive;
  // The peer closed its end (TCP only: a pseudo-terminal has no end of job).
  std::function<void()> closed;
  // Nothing arrived for a fifth of a second (pseudo-terminal only).
  std::function<void()> idle;
};

// Listens on 127.0.0.1:`port` (0: any free port) and serves one connection at a
// time until the process is stopped. `ready` gets the bound port. Fails only when
// it cannot listen, with the system's text.
Status serve_loopback_stream(std::uint16_t port, const StreamHandler& handler,
                             const std::function<void(std::uint16_t)>& ready);

// Creates a pseudo-terminal in raw mode and serves it until the process is
// stopped; programs open the device that `ready` names, as a serial port.
Status serve_pseudo_terminal(const StreamHandler& handler, const std::function<void(const std::string&)>& ready);

}  // namespace tarvik::platform
