#pragma once

// The character data behind the case mapping: tables written from GLib's data
// (scripts/tools/gen_unicode_tables.cpp), so case maps alike on every platform
// without loading GLib.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik::unicode_data {

// Upper, lower or title-case letter.
bool is_cased(char32_t c);
// General category Mn, Me, Cf, Lm or Sk.
bool has_case_ignorable_category(char32_t c);
char32_t simple_lower(char32_t c);
// Full upper-casing of valid UTF-8 without ASCII, as GLib's g_utf8_strup does it
// outside the Turkish and Lithuanian locales.
std::string upper_run(std::string_view valid_utf8);

inline void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The character at `i` of valid UTF-8; `i` moves past it.
inline char32_t next_char(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) {
    i += 1;
    return lead;
  }
  if (lead < 0xE0) {
    char32_t c = ((lead & 0x1F) << 6) | (byte(i + 1) & 0x3F);
    i += 2;
    return c;
  }
  if (lead < 0xF0) {
    char32_t c = ((lead & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
    i += 3;
    return c;
  }
  char32_t c = ((lead & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) |
               (byte(i + 3) & 0x3F);
  i += 4;
  return c;
}

}  // namespace tarvik::unicode_data
