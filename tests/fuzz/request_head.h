#pragma once

// One input of the fuzz target and of its corpus replay, read as the bytes a
// browser-mode connection sent before any worker sees them: where the request's
// head ends, its Host, Content-Length and Transfer-Encoding values as sent, and
// what browser mode makes of them. Breaks (traps) when a found head is not one.

#include <cstddef>
#include <cstdint>

namespace tarvik::fuzz {

void run_request_head_input(const std::uint8_t* data, std::size_t size);

}  // namespace tarvik::fuzz
