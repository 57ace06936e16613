#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"
#include "printer/target.h"
#include "util/result.h"

namespace tarvik::printer {

// Writes one complete buffer, unchanged, to one target, opening and releasing
// everything within the call.
Status deliver_raw(const PrintTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& platform);

}  // namespace tarvik::printer
