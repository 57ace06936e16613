#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "json/read.h"
#include "util/result.h"

namespace tarvik::data {

// The running number behind "{{#}}": start for the first row, then step by step,
// zero-padded to at least `width` characters (a minus sign counts).
struct SerialNumbering {
  std::int64_t start = 1;
  std::int64_t step = 1;
  std::uint32_t width = 0;
};

// Wider numbers than this are surely a typo, and would only waste memory.
constexpr std::uint32_t max_serial_width = 32;

// The serial number of row `index` (from 0), or nullopt when it leaves the
// 64-bit range.
std::optional<std::int64_t> serial_value(const SerialNumbering& numbering, std::size_t index);
std::string format_serial(std::int64_t value, std::uint32_t width);

// {"start": integer, "step": integer, "width": 0..32}, every key optional.
Result<SerialNumbering> read_serial_numbering(const json::Json& value);

// "START[,STEP[,WIDTH]]" as the command line takes it.
Result<SerialNumbering> parse_serial_numbering(std::string_view text);

}  // namespace tarvik::data
