#pragma once

// Delivery that reports how far it is and can be cancelled. A run of labels
// stops only between labels; a single job stops only after a line end, so the
// printer is never left with half a command.

#include <cstdint>
#include <span>
#include <string>

#include "platform/platform.h"
#include "printer/delivery.h"
#include "printer/progress/print_progress.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

class Device;

// deliver_raw, in pieces of about `piece_size` bytes that end after a line feed.
Status deliver_tracked(const PrintTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& platform,
                       PrintProgress& progress, std::size_t piece_size = 4096);

// Ends a stream whose run was cancelled: what went out is a whole job of its own.
Status end_cancelled(RawStream& stream, const PrintProgress& progress);

// The text of a write that failed part-way: the delivery's own text, how far the
// run came and, when a TCP or serial printer answers the status query with
// anything but "ready", its own reason.
std::string failed_part_way(const std::string& error, const PrintProgress& progress, Device& device,
                            platform::Platform& platform);

}  // namespace tarvik::printer
