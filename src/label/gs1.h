#pragma once

// GS1 element strings as users type them, "(01)09501101530003(17)270101(10)AB-123":
// each Application Identifier checked against its length, characters, check digit
// and date rules, so that a symbol never carries a number other than the one typed.

#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace tarvik::label {

struct Gs1Field {
  std::string ai;
  std::string data;
  // The field's length is not fixed by its AI's first two digits: a separator
  // (FNC1) must end it when another field follows.
  bool needs_separator = false;
};

// The fields of a human-readable element string, or the first fault in words,
// such as "(01) check digit should be 3, not 4".
Result<std::vector<Gs1Field>> read_gs1(std::string_view element_string);

// The fields run together as a symbol carries them: each AI before its data,
// `separator` after every field that needs one except the last.
std::string gs1_data(const std::vector<Gs1Field>& fields, std::string_view separator);

// The element string back from the fields run together, `separator` between
// them: what a printer reads out of a GS1 symbol's data.
Result<std::string> element_string_of(std::string_view data, std::string_view separator);

// The GS1 mod-10 check digit of `digits` (weights 3, 1, 3, ... from the right).
char gs1_check_digit(std::string_view digits);

}  // namespace tarvik::label
