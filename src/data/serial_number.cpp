/*
 * Reads a serial numbering from JSON or from a comma-separated option, and computes and pads the
 * number of a given row. Both readers hold the width to max_serial_width. Each number comes
 * straight from the row index, so no counter is carried from row to row.
 */
#include "data/serial_number.h"

#include <charconv>

#include <fmt/format.h>

namespace tarvik::data {

namespace {

// Unsigned values are checked apart, because one above INT64_MAX does not fit the signed result.
Result<std::int64_t> read_i64(const json::Json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto n = value.get<std::uint64_t>();
    if (n <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(n);
    return fail(json::invalid_value(value, "i64"));
  }
  return fail(json::invalid_type(value, "i64"));
}

Result<std::uint32_t> read_width(const json::Json& value) {
  auto width = json::read_u32(value);
  if (!width) return width;
  if (*width > max_serial_width) {
    return fail(json::invalid_value(value, fmt::format("a width of at most {}", max_serial_width)));
  }
  return width;
}

template <class T>
bool parse_number(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end check refuses trailing characters, as in "12a"; from_chars itself accepts neither
  // leading spaces nor a "+".
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::optional<std::int64_t> serial_value(const SerialNumbering& numbering, std::size_t index) {
  std::int64_t offset = 0;
  std::int64_t value = 0;
  if (index > static_cast<std::size_t>(INT64_MAX)) return std::nullopt;
  // Start 1, step 5 and index 3 give 1 + 15 = 16. Product and sum are each checked, since signed
  // overflow is undefined.
  if (__builtin_mul_overflow(static_cast<std::int64_t>(index), numbering.step, &offset)) return std::nullopt;
  if (__builtin_add_overflow(numbering.start, offset, &value)) return std::nullopt;
  return value;
}

// At width 4, 7 gives "0007" and -7 gives "-007"; longer numbers are not cut.
std::string format_serial(std::int64_t value, std::uint32_t width) {
  return fmt::format("{:0{}}", value, width);
}

Result<SerialNumbering> read_serial_numbering(const json::Json& value) {
  return json::read_struct<SerialNumbering>(
      value, "struct SerialNumbering",
      {
          json::field("start", false, &SerialNumbering::start, read_i64),
          json::field("step", false, &SerialNumbering::step, read_i64),
          json::field("width", false, &SerialNumbering::width, read_width),
      });
}

Result<SerialNumbering> parse_serial_numbering(std::string_view text) {
  SerialNumbering out;
  const std::string_view whole = text;
  std::string_view parts[3];
  std::size_t count = 0;
  while (true) {
    auto comma = text.find(',');
    // A fourth part is refused here, before it could be written past the end of parts.
    if (count == 3) return fail(fmt::format("--serial takes START[,STEP[,WIDTH]], not \"{}\"", whole));
    parts[count++] = text.substr(0, comma);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // Parts left out keep their defaults, but an empty one, as in "10,,4", is an error.
  if (!parse_number(parts[0], out.start)) return fail(fmt::format("the serial start \"{}\" is not a whole number", parts[0]));
  if (count > 1 && !parse_number(parts[1], out.step)) {
    return fail(fmt::format("the serial step \"{}\" is not a whole number", parts[1]));
  }
  if (count > 2 && (!parse_number(parts[2], out.width) || out.width > max_serial_width)) {
    return fail(fmt::format("the serial width \"{}\" is not a whole number from 0 to {}", parts[2], max_serial_width));
  }
  return out;
}

}  // namespace tarvik::data
