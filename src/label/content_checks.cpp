/*
 * Finds barcode content whose check digit or GS1 structure is wrong and returns the fault as text,
 * or nothing. GS1 symbologies are judged by `read_gs1` alone, the others only when the content is
 * all digits and has the full length.
 */
#include "label/content_checks.h"

#include <algorithm>

#include <fmt/format.h>

#include "label/gs1.h"

namespace tarvik::label {

namespace {

bool only_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The length that carries a check digit, for the symbologies that end in one.
std::size_t length_with_check_digit(Symbology s) {
  switch (s) {
    case Symbology::ean13: return 13;
    case Symbology::ean8: return 8;
    case Symbology::upca: return 12;
    case Symbology::itf14: return 14;
    default: return 0;
  }
}

}  // namespace

std::optional<std::string> content_error(Symbology symbology, std::string_view content) {
  if (is_gs1(symbology)) {
    auto fields = read_gs1(content);
    if (!fields) return fields.error();
    return std::nullopt;
  }
  const std::size_t full = length_with_check_digit(symbology);
  // Content of another length, such as 12 digits for EAN-13, is not judged. The zero test also
  // keeps empty content away from `back()`, since `only_digits` is true for it.
  if (full == 0 || content.size() != full || !only_digits(content)) return std::nullopt;
  const char expected = gs1_check_digit(content.substr(0, full - 1));
  if (content.back() == expected) return std::nullopt;
  // EAN-8 content 96385075 ends in 5 where 9638507 calls for 4, so the text ends with 96385074.
  return fmt::format("{} check digit should be {}, not {}: {}{}", symbology_name(symbology), expected, content.back(),
                     content.substr(0, full - 1), expected);
}

std::optional<std::string> content_error(const label::BarcodeElement& barcode) {
  return content_error(symbology_of(barcode.barcode_type), barcode.content);
}

}  // namespace tarvik::label
