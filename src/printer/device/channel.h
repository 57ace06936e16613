#pragma once

// An open way to one printer: a spooler document, a socket or a serial session.
// Delivery writes a job through it; the status query and identification ask it
// questions. Each transport's channel words its own failures, so a printer that
// cannot be written to reads the same whichever asked.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "util/result.h"

namespace tarvik::printer {

// How long opening may take: a TCP connect, and the serial port's write time-out.
struct OpenTimes {
  std::chrono::milliseconds connect;
  std::chrono::milliseconds write;
};

// A channel is used by one thread and released when destroyed (a spooler job
// still open is ended then). After a failed write or a finish it takes nothing
// more; its holder drops it.
class Channel {
 public:
  virtual ~Channel() = default;
  // Every byte, in one go as the transport takes it; fails with the transport's text.
  virtual Status write(std::span<const std::uint8_t> bytes) = 0;
  // What the printer sent back, at most `max_bytes`, waiting up to `timeout`:
  // empty when nothing came. Fails with the system's text.
  virtual Result<platform::Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) = 0;
  // Ends the job after everything written and lets go of the printer.
  virtual Status finish() = 0;
  // Ends the job after what was written so far, which stands as a job of its own.
  virtual Status finish_early() { return finish(); }

  // Sends `question` and gathers the answer until `complete` says it is whole,
  // `wait` has passed or 512 bytes came; a read that fails ends the answer there.
  Result<std::string> ask(std::string_view question, std::chrono::milliseconds wait,
                          const std::function<bool(const std::string&)>& complete);
};

}  // namespace tarvik::printer
