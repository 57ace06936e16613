#include "util/unicode.h"

#include <glib.h>

namespace tarvik {
namespace {

std::string take_gchar(gchar* owned) {
  std::string out = owned != nullptr ? std::string(owned) : std::string();
  g_free(owned);
  return out;
}

// GLib's case mapping wants valid UTF-8 and cannot carry embedded NULs,
// so map each NUL-free run separately and keep the NULs as they are.
template <class Map>
std::string map_case(std::string_view text, Map map) {
  std::string valid =
      decode_utf8_lossy({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  std::string out;
  out.reserve(valid.size());
  size_t start = 0;
  while (start <= valid.size()) {
    size_t nul = valid.find('\0', start);
    size_t end = nul == std::string::npos ? valid.size() : nul;
    if (end > start) {
      out += take_gchar(map(valid.data() + start, static_cast<gssize>(end - start)));
    }
    if (nul == std::string::npos) break;
    out.push_back('\0');
    start = nul + 1;
  }
  return out;
}

}  // namespace

std::string to_upper(std::string_view text) { return map_case(text, g_utf8_strup); }

std::string to_lower(std::string_view text) { return map_case(text, g_utf8_strdown); }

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
