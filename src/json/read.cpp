/*
 * Turns JSON values into C++ values and words the error when one does not fit. The scalar readers
 * test the value's type, then return it or fail with a text from invalid_type or invalid_value,
 * which both use describe to say what was found. Floats in those texts are spelled by
 * format_float. Nothing here keeps state between calls.
 */
#include "json/read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tarvik::json {

namespace {

// Escapes a string the way error texts quote it: "a \"b\"\n".
std::string quote(const std::string& s) {
  std::string out = "\"";
  // Walks unsigned bytes so that UTF-8 bytes from 0x80 up pass through unchanged; as negative
  // signed chars they would count as below 0x20 and be escaped.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Reads an integer that must fit U. One out of range is an invalid value, such as 256 for u8; a
// float is an invalid type even when it is whole, so 5.0 fails.
template <class U>
Result<U> read_unsigned(const Json& value, std::string_view name) {
  // Asked first because is_number_integer is true for unsigned values too, and those above the
  // int64 maximum would not survive the signed read.
  if (value.is_number_unsigned()) {
    auto n = value.get<std::uint64_t>();
    if (n > std::numeric_limits<U>::max()) return fail(invalid_value(value, name));
    return static_cast<U>(n);
  }
  if (value.is_number_integer()) {
    // Parsed text gives signed integers only for negatives, but a tree built in
    // code holds every int literal as signed.
    auto n = value.get<std::int64_t>();
    // The sign is tested before the cast, which would turn -1 into a huge positive number.
    if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<U>::max()) {
      return fail(invalid_value(value, name));
    }
    return static_cast<U>(n);
  }
  return fail(invalid_type(value, name));
}

}  // namespace

std::string format_float(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same double. 1500
  // comes out as 1.5e+03, which leaves digits 15, exp 3 and kk 4.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  std::string sign;
  if (sci[0] == '-') {
    sign = "-";
    sci.erase(0, 1);
  }
  auto e_pos = sci.find('e');
  std::string digits = sci.substr(0, e_pos);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  int exp = std::stoi(sci.substr(e_pos + 1));
  int kk = exp + 1;  // digits before the decimal point
  int len = static_cast<int>(digits.size());

  std::string out;
  // Whole numbers of up to 16 digits: 15 with kk 4 is padded to 1500.0, while 1e16 has kk 17 and
  // ends up in exponent form.
  if (len <= kk && kk <= 16) {
    out = digits + std::string(kk - len, '0') + ".0";
  } else if (0 < kk && kk <= 16) {
    // The point falls inside the digits: 125 with kk 2 gives 12.5.
    out = digits.substr(0, kk) + "." + digits.substr(kk);
  } else if (-5 < kk && kk <= 0) {
    // 0.00025 has digits 25 and kk -3, so three zeros follow the point. 1e-6 has kk -5 and takes
    // exponent form instead.
    out = "0." + std::string(-kk, '0') + digits;
  } else if (len == 1) {
    out = digits + "e" + std::to_string(kk - 1);
  } else {
    out = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(kk - 1);
  }
  return sign + out;
}

std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_float: return "floating point `" + format_float(value.get<double>()) + "`";
    case Json::value_t::string: return "string " + quote(value.get_ref<const std::string&>());
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "byte array";
  }
}

std::string invalid_type(const Json& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

std::string invalid_value(const Json& value, std::string_view expected) {
  return "invalid value: " + describe(value) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

std::string invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string unknown_variant(std::string_view value, const std::vector<std::string_view>& variants) {
  std::string out = "unknown variant `" + std::string(value) + "`, ";
  if (variants.empty()) return out + "there are no variants";
  if (variants.size() == 1) return out + "expected `" + std::string(variants[0]) + "`";
  if (variants.size() == 2) {
    return out + "expected `" + std::string(variants[0]) + "` or `" + std::string(variants[1]) + "`";
  }
  out += "expected one of ";
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (i) out += ", ";
    out += "`" + std::string(variants[i]) + "`";
  }
  return out;
}

Result<double> read_f64(const Json& value) {
  // Integers are accepted too; beyond 2^53 they may be rounded to a nearby double.
  if (value.is_number()) return value.get<double>();
  return fail(invalid_type(value, "f64"));
}

Result<std::uint32_t> read_u32(const Json& value) { return read_unsigned<std::uint32_t>(value, "u32"); }
Result<std::uint16_t> read_u16(const Json& value) { return read_unsigned<std::uint16_t>(value, "u16"); }
Result<std::uint8_t> read_u8(const Json& value) { return read_unsigned<std::uint8_t>(value, "u8"); }

Result<std::string> read_string(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return fail(invalid_type(value, "a string"));
}

Result<bool> read_bool(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  return fail(invalid_type(value, "a boolean"));
}

// One bad element fails the whole read: [1, 300] gives the error for 300, not a shorter list.
Result<std::vector<std::uint8_t>> read_bytes(const Json& value) { return read_sequence(value, read_u8); }

}  // namespace tarvik::json
