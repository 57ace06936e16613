#pragma once

// One input of the fuzz target and of its corpus replay, read as a TSPL job: the
// bytes a printer receives, taken the way the virtual printer takes them (in two
// pieces, immediate commands between any two bytes, each line to the renderer,
// each printed label to PNG).

#include <cstddef>
#include <cstdint>

namespace tarvik::fuzz {

void run_tspl_job_input(const std::uint8_t* data, std::size_t size);

}  // namespace tarvik::fuzz
