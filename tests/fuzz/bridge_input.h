#pragma once

// One input of the fuzz target and of its corpus replay: the bytes of a bridge
// call message, taken the whole way a page's call goes (call parsing, the
// opener or the dispatcher, argument reading, the compiler, delivery, the
// answer's JSON), against recording fakes of the platform.

#include <cstddef>
#include <cstdint>

namespace tarvik::fuzz {

void run_bridge_input(const std::uint8_t* data, std::size_t size);

}  // namespace tarvik::fuzz
