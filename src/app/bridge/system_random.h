#pragma once

#include <cstddef>

#include "util/result.h"

namespace tarvik::app {

// Fills `size` bytes from the system's secure random source (system_random.cpp;
// a Windows one in app/windows). Fails with the system's error text.
Status fill_system_random(unsigned char* out, std::size_t size);

}  // namespace tarvik::app
