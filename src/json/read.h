#pragma once

// Reading typed records out of a parsed JSON tree with the reader rules the
// front end and scripts rely on: case-sensitive keys, unknown keys ignored,
// required keys checked in field order after all keys are read, the array form
// of a record, and the exact error texts ("missing field `x`", "invalid type:
// string \"a\", expected f64", ...).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace tarvik::json {

using Json = nlohmann::ordered_json;

// Where a record is read from. A record nested inside a tagged variant is read
// from a buffered copy, whose array form reports surplus elements differently.
enum class Source { value, buffered };

// How a value shows up in an error text: string "a", integer `5`,
// floating point `1.5`, boolean `true`, null, sequence, map.
std::string describe(const Json& value);
std::string invalid_type(const Json& value, std::string_view expected);
std::string invalid_value(const Json& value, std::string_view expected);
std::string missing_field(std::string_view key);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string unknown_variant(std::string_view value, const std::vector<std::string_view>& variants);

// Shortest text that reads back as the same double, with ".0" on whole numbers
// and exponent form for very large or small magnitudes.
std::string format_float(double value);

Result<double> read_f64(const Json& value);
Result<std::uint32_t> read_u32(const Json& value);
Result<std::uint16_t> read_u16(const Json& value);
Result<std::uint8_t> read_u8(const Json& value);
Result<std::string> read_string(const Json& value);
Result<bool> read_bool(const Json& value);
Result<std::vector<std::uint8_t>> read_bytes(const Json& value);

// null reads as absent; anything else goes to `read`.
template <class T, class Reader>
Result<std::optional<T>> read_nullable(const Json& value, Reader read) {
  if (value.is_null()) return std::optional<T>{};
  auto r = read(value);
  if (!r) return std::move(r).take_error();
  return std::optional<T>{std::move(r).value()};
}

// An array read element by element; the first element that cannot be read is the answer.
template <class Reader>
auto read_sequence(const Json& value, Reader read)
    -> Result<std::vector<std::decay_t<decltype(read(value).value())>>> {
  if (!value.is_array()) return fail(invalid_type(value, "a sequence"));
  std::vector<std::decay_t<decltype(read(value).value())>> out;
  out.reserve(value.size());
  for (const auto& element : value) {
    auto r = read(element);
    if (!r) return std::move(r).take_error();
    out.push_back(std::move(r).value());
  }
  return out;
}

// One field of a record: its key, whether it may be left out, and how to read
// its value into the record. The reader returns an error text or nothing.
template <class T>
struct Field {
  std::string_view key;
  bool required;
  std::function<std::optional<std::string>(const Json&, T&)> read;
};

// Binds a field to a member through a value reader.
template <class T, class M, class Reader>
Field<T> field(std::string_view key, bool required, M T::*member, Reader read) {
  return Field<T>{key, required, [member, read](const Json& v, T& out) -> std::optional<std::string> {
                    auto r = read(v);
                    if (!r) return r.error();
                    out.*member = std::move(r).value();
                    return std::nullopt;
                  }};
}

// Reads a record from an object (or its array form). `expecting` names it the
// way error texts do: "struct LabelSize", "struct variant PrintTarget::Tcp".
template <class T>
Result<T> read_struct(const Json& value, std::string_view expecting, const std::vector<Field<T>>& fields,
                      Source source = Source::value) {
  T out{};
  if (value.is_object()) {
    std::vector<bool> seen(fields.size(), false);
    for (auto it = value.begin(); it != value.end(); ++it) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (it.key() != fields[i].key) continue;
        if (auto err = fields[i].read(it.value(), out)) return fail(*err);
        seen[i] = true;
        break;
      }
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!seen[i] && fields[i].required) return fail(missing_field(fields[i].key));
    }
    return out;
  }
  if (value.is_array()) {
    std::string with = std::string(expecting) + " with " + std::to_string(fields.size()) +
                       (fields.size() == 1 ? " element" : " elements");
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i >= value.size()) return fail(invalid_length(i, with));
      if (auto err = fields[i].read(value[i], out)) return fail(*err);
    }
    if (value.size() > fields.size()) {
      if (source == Source::value) return fail(invalid_length(value.size(), "fewer elements in array"));
      return fail(invalid_length(value.size(), std::to_string(fields.size()) +
                                                  (fields.size() == 1 ? " element in sequence"
                                                                      : " elements in sequence")));
    }
    return out;
  }
  return fail(invalid_type(value, expecting));
}

// One variant of a record tagged by a key: its tag value and how to read the
// rest (the object itself, or the array of fields after the tag).
template <class T>
struct Variant {
  std::string_view tag;
  std::function<Result<T>(const Json&, Source)> read;
};

// Reads an internally tagged record: the tag may stand anywhere in the object;
// the array form carries the tag first.
template <class T>
Result<T> read_tagged(const Json& value, std::string_view tag_key, std::string_view enum_name,
                      const std::vector<Variant<T>>& variants) {
  const Json* tag = nullptr;
  Json rest;
  if (value.is_object()) {
    auto it = value.find(std::string(tag_key));
    if (it == value.end()) return fail(missing_field(tag_key));
    tag = &*it;
  } else if (value.is_array()) {
    if (value.empty()) return fail(missing_field(tag_key));
    tag = &value[0];
    rest = Json::array();
    for (std::size_t i = 1; i < value.size(); ++i) rest.push_back(value[i]);
  } else {
    return fail(invalid_type(value, "internally tagged enum " + std::string(enum_name)));
  }

  const Variant<T>* chosen = nullptr;
  if (tag->is_string()) {
    const auto& name = tag->get_ref<const std::string&>();
    for (const auto& v : variants) {
      if (v.tag == name) chosen = &v;
    }
    if (!chosen) {
      std::vector<std::string_view> names;
      for (const auto& v : variants) names.push_back(v.tag);
      return fail(unknown_variant(name, names));
    }
  } else {
    // Only a name selects a variant; an index is refused like any other non-string.
    return fail(invalid_type(*tag, "variant identifier"));
  }
  return chosen->read(value.is_object() ? value : rest, Source::buffered);
}

}  // namespace tarvik::json
