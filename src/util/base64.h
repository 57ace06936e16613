#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

// Standard base64 with padding (RFC 4648, section 4).
std::string base64_encode(std::string_view bytes);

// The bytes of a base64 text; nullopt when it is not well formed.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace tarvik
