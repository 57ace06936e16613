#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/platform.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

class Device;

// Writes one complete buffer, unchanged, to one target, opening and releasing
// everything within the call.
Status deliver_raw(const PrintTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& platform);

// One delivery that takes its bytes in pieces, for jobs too large to build in
// memory first. The target receives exactly what deliver_raw of the pieces'
// concatenation would send, over one connection: one spooler document written
// in several writes, successive sends on one socket, one serial session whose
// 128-byte chunks and pauses run on across pieces. After a failed write the
// stream is closed and takes nothing more.
class RawStream {
 public:
  virtual ~RawStream() = default;
  virtual Status write(std::span<const std::uint8_t> bytes) = 0;
  // Sends what is held back and ends the job.
  virtual Status finish() = 0;
  // Ends the job after what was written so far, which stands as a job of its
  // own (a cancelled run).
  virtual Status finish_early() { return finish(); }
};

// Opens the device. `total_size` is the whole job's length, which the spooler's
// short-write message names.
Result<std::unique_ptr<RawStream>> open_raw_stream(Device& device, std::size_t total_size,
                                                   platform::Platform& platform);
Result<std::unique_ptr<RawStream>> open_raw_stream(const PrintTarget& target, std::size_t total_size,
                                                   platform::Platform& platform);

}  // namespace tarvik::printer
