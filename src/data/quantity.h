#pragma once

#include <cstdint>
#include <string_view>

#include "util/result.h"

namespace tarvik::data {

// Copies of one row from its quantity cell: blank or 0 means 1, a whole number
// (spaces around it allowed) is taken as it is; anything else fails with the
// reason, for the caller to put beside the row's number.
Result<std::uint32_t> read_quantity(std::string_view cell);

}  // namespace tarvik::data
