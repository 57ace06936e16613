#pragma once

// Placeholders in the contents of text, barcode and QR code elements:
// "{{Column Name}}" stands for that column of the current row (surrounding
// spaces of the name ignored), "{{#}}" for the running serial number,
// "{{date...}}" / "{{time...}}" for the clock (date_fields.h), "{{?Name}}" for a
// value asked when the print starts, and
// "{{{{" / "}}}}" write literal "{{" / "}}". An opening "{{" that is never
// closed is plain text, so older labels keep printing as they did.

#include <string>
#include <string_view>
#include <vector>

namespace tarvik::data {

struct Segment {
  enum class Kind { text, column, serial, date, prompt };
  Kind kind = Kind::text;
  std::string text;  // the literal text, or the field's name without its surrounding spaces (a prompt's without "?")

  bool operator==(const Segment&) const = default;
};

struct ContentTemplate {
  std::vector<Segment> segments;

  // True when the content reads differently once placeholders are applied
  // (a field, or a brace escape that collapses).
  bool changed = false;

  // True when some segment takes its text from the row or the serial number.
  bool has_fields() const;
};

ContentTemplate parse_placeholders(std::string_view content);

// Spaces and tabs around a column or placeholder name do not count.
std::string_view trim_name(std::string_view name);

}  // namespace tarvik::data
