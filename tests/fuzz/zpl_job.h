#pragma once

// One input of the fuzz target and of its corpus replay, read as a ZPL job by
// the ZPL virtual printer (in two pieces, each format drawn and packed to PNG).

#include <cstddef>
#include <cstdint>

namespace tarvik::fuzz {

void run_zpl_job_input(const std::uint8_t* data, std::size_t size);

}  // namespace tarvik::fuzz
