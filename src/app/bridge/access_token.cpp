/*
 * Turns kernel random bytes into a hex token and compares tokens in time that does not depend on
 * where they differ.
 */
#include "app/bridge/access_token.h"

#include <fmt/format.h>

#include "app/bridge/system_random.h"

namespace tarvik::app {

Result<std::string> make_access_token() {
  unsigned char bytes[32];
  if (auto filled = fill_system_random(bytes, sizeof bytes); !filled)
    return fail(fmt::format("cannot make a random access token: {}", filled.error()));
  std::string token;
  // Two digits per byte keep leading zeros: 7 becomes "07", so the length is fixed.
  for (unsigned char b : bytes) token += fmt::format("{:02x}", b);
  return token;
}

bool same_token(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace tarvik::app
