/*
 * Turns the text of a quantity cell into a copy count digit by digit, refusing signs and decimal
 * points.
 */
#include "data/quantity.h"

#include <fmt/format.h>

#include "data/placeholders.h"

namespace tarvik::data {

Result<std::uint32_t> read_quantity(std::string_view cell) {
  std::string_view digits = trim_name(cell);
  if (digits.empty()) return 1u;
  std::uint64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return fail(fmt::format("the quantity \"{}\" is not a whole number", cell));
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Checking after each digit keeps n * 10 + 9 well within 64 bits.
    if (n > 4294967295u) return fail(fmt::format("the quantity \"{}\" is too large", cell));
  }
  return n == 0 ? 1u : static_cast<std::uint32_t>(n);
}

}  // namespace tarvik::data
