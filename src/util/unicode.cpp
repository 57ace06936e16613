#include "util/unicode.h"

#include "util/unicode_data.h"

namespace tarvik {
namespace {

bool is_ascii(unsigned char c) { return c < 0x80; }

std::span<const uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void append_char(std::string& out, char32_t c) { unicode_data::append_utf8(out, c); }

// Cased and case-ignorable in the sense of the final-sigma rule.
bool is_cased(char32_t c) { return unicode_data::is_cased(c); }

bool is_case_ignorable(char32_t c) {
  if (unicode_data::has_case_ignorable_category(c)) return true;
  switch (c) {
    case '\'': case '.': case ':': case 0x00B7: case 0x0387: case 0x055F: case 0x05F4:
    case 0x2018: case 0x2019: case 0x2024: case 0x2027: case 0xFE13: case 0xFE52:
    case 0xFE55: case 0xFF07: case 0xFF0E: case 0xFF1A:
      return true;
    default:
      return false;
  }
}

// Skipping case-ignorable characters, is the next one in [it, end) cased?
template <class It>
bool next_cased(It it, It end) {
  for (; it != end; ++it) {
    if (!is_case_ignorable(*it)) return is_cased(*it);
  }
  return false;
}

}  // namespace

// No locale rule applies (a Turkish locale would make a barcode type "itf"
// unknown); ASCII, nearly all of what is mapped, skips the tables.
std::string to_upper(std::string_view text) {
  std::string valid = decode_utf8_lossy(as_bytes(text));
  std::string out;
  out.reserve(valid.size());
  size_t i = 0;
  while (i < valid.size()) {
    unsigned char c = static_cast<unsigned char>(valid[i]);
    if (is_ascii(c)) {
      out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
      ++i;
      continue;
    }
    size_t end = i;
    while (end < valid.size() && !is_ascii(static_cast<unsigned char>(valid[end]))) ++end;
    out += unicode_data::upper_run(std::string_view(valid).substr(i, end - i));
    i = end;
  }
  return out;
}

// Simple per-character mapping plus the two rules of full lower-casing:
// U+0130 becomes "i" + U+0307, and a word-final capital sigma becomes U+03C2.
std::string to_lower(std::string_view text) {
  std::string valid = decode_utf8_lossy(as_bytes(text));
  bool ascii = true;
  for (unsigned char c : valid) ascii = ascii && is_ascii(c);
  if (ascii) {
    for (char& c : valid) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return valid;
  }
  std::u32string chars;
  chars.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size();) chars.push_back(unicode_data::next_char(valid, i));
  std::string out;
  out.reserve(valid.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (c == 0x0130) {
      out += "i\xCC\x87";
    } else if (c == 0x03A3) {
      bool final = next_cased(chars.rbegin() + static_cast<std::ptrdiff_t>(chars.size() - i), chars.rend()) &&
                   !next_cased(chars.begin() + static_cast<std::ptrdiff_t>(i + 1), chars.end());
      append_char(out, final ? 0x03C2 : 0x03C3);
    } else {
      append_char(out, unicode_data::simple_lower(c));
    }
  }
  return out;
}

std::string decode_utf8_lossy(std::span<const uint8_t> bytes) {
  // Each maximal ill-formed subpart becomes one U+FFFD, the usual lossy rule;
  // GLib's g_utf8_make_valid would replace byte by byte and also drops NULs.
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    size_t need = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    size_t j = i + 1;
    size_t got = 0;
    while (got < need && j < n) {
      const uint8_t b = bytes[j];
      const bool fits = got == 0 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
      if (!fits) break;
      ++got;
      ++j;
    }
    if (got == need) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), j - i);
    } else {
      out += kReplacement;
    }
    i = j;
  }
  return out;
}

std::string truncate_utf8(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return std::string(text);
  size_t cut = max_bytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut));
}

}  // namespace tarvik
