#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// Full Unicode case mapping of UTF-8 text ("ß" -> "SS"), the same under every
// process locale. Invalid sequences are replaced by U+FFFD first, so the
// result is always valid UTF-8.
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

// Bytes from the outside world as text: every invalid sequence becomes U+FFFD.
std::string decode_utf8_lossy(std::span<const uint8_t> bytes);

// The longest prefix of at most max_bytes bytes that does not split a character.
// Expects valid UTF-8.
std::string truncate_utf8(std::string_view text, size_t max_bytes);

}  // namespace tarvik
